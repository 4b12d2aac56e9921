#pragma once
// The framed boxes of the input page. GroupBox draws its caption over the frame's top line, 8
// pixels in from the left, and starts the frame at the caption's middle, so that contents placed
// at the top of the box sit below the caption, inside the frame. RadioGroup is a GroupBox of
// radio items that the arrow keys move through in item order: Down and Right to the next item,
// Up and Left to the one before, round from the last to the first and back.

#include <QGroupBox>

namespace fillmap {

class GroupBox : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

  // Where the caption is drawn.
  QRect captionRect() const;
  // The top line of the frame: the caption's middle.
  int frameTop() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class RadioGroup : public GroupBox {
  Q_OBJECT

 public:
  using GroupBox::GroupBox;

 protected:
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace fillmap
