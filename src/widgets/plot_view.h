#pragma once
// A chart that draws itself: lines, points and shaded areas over an Input, the normalized one
// from 0 to 1 unless the owner gives another range, the values
// up on round-number ticks, both axes titled and, when asked, a legend below, painted as a
// printed report paints its charts (widgets/plot_painting.h). It can be copied
// as a picture and written as PNG or SVG. The user reads values off it with a readout that
// follows the pointer or the keys, and zooms into it. It shows what it
// is given and nothing more, so the program needs no charting library, which would be loaded at
// every start for a page most starts never show.

#include <QChar>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/plot_painting.h"

class QIODevice;
class QImage;
class QPainter;

namespace fillmap {

class PlotView : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(QWidget* parent = nullptr);

  // Draws `series` from now on, the first underneath: the Input across `inputs` under
  // `input_title`, the values up beside `value_title`, and a legend naming the series when
  // `legend` is set.
  void plot(QList<PlotSeries> series, const QString& input_title, const QString& value_title,
            bool legend, AxisRange inputs = {});
  const QList<PlotSeries>& series() const { return content_.series; }
  // The character between a tick's whole number and its decimals, "." unless the owner says.
  QChar decimalPoint() const { return decimal_point_; }
  void setDecimalPoint(QChar point);

  QSize minimumSizeHint() const override { return {200, 120}; }

  // The readout: a line at an Input on one of the thousandths of its range, each points series'
  // nearest point
  // there ringed, and a box of the owner's words for that Input, which the chart leaves to its
  // owner as it knows no units. The words are the accessible description while it shows. It
  // follows the pointer over the plot and leaves with it; with the focus, Left and Right move it
  // by a thousandth of the Input's range, Shift+Left, Shift+Right, Page Down and Page Up by a
  // hundredth, Home and End to the ends in view, and it leaves with the focus.
  void setReadoutText(std::function<QStringList(double input)> text);
  std::optional<double> readoutInput() const;
  QStringList readoutText() const;  // empty without a readout
  // Each series' point at `input`: a line's between its points (none beyond its ends), a points
  // or rings series' nearest point, none of an area.
  QList<std::optional<QPointF>> pointsAt(double input) const;

  // Points the owner marks, such as the ones chosen elsewhere: each ringed in the desktop's
  // highlight colour over the series, on the screen only.
  void setMarked(QList<QPointF> points);
  const QList<QPointF>& marked() const { return marked_; }

  // Where the series are drawn; empty when the widget is too small for them.
  QRect plotArea() const;
  // What the chart shows: everything, or what the user zoomed into by dragging a rectangle with
  // the left button, turning the wheel over the plot or pressing + and -, never less than a
  // hundredth of the Input and a thousandth of the values. A double-click or Escape shows
  // everything again.
  AxisRange inputsInView() const;
  AxisRange valuesInView() const;
  bool zoomed() const { return zoom_.has_value(); }

  // Writes the chart as the user sees it, zoomed or whole but without the readout, at its size,
  // to `device`: as an SVG drawing, or as a PNG picture. False when the device takes less than
  // all of it.
  bool write(QIODevice& device, bool svg);
  // Puts the chart's picture on the clipboard: Ctrl+C or "Copy chart" in its context menu.
  void copy();

 public Q_SLOTS:
  // Shows the readout at `input` for another chart's, or takes it away, as the owner asks: it
  // stays while the user moves neither pointer nor keys here.
  void showReadout(double input);
  void hideReadout();

 Q_SIGNALS:
  // The user chose "Save chart as…" in the context menu: the owner asks where, then writes.
  void saveRequested();
  // The user clicked the plot at this Input and value, without dragging.
  void clicked(QPointF point);
  // The user moved the readout here, or it left with the pointer or the focus.
  void readoutMoved(double input);
  void readoutLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The chart in the widget's palette and font, at its size; none when the widget is too small
  // for a plot area.
  PlotLook look() const;
  std::optional<PlotLayout> layout() const;
  void paint_readout(QPainter& painter, const PlotLayout& layout) const;
  void paint_readout_box(QPainter& painter, const PlotLayout& layout, double x) const;
  void paint_rubber_band(QPainter& painter) const;
  void paint_marked(QPainter& painter, const PlotLayout& layout) const;
  // The chart's picture for a copy or a file.
  QImage picture();

  // Who moved the readout last decides when it leaves: the pointer when it leaves the plot, the
  // keys when the chart loses the focus, the owner when it says.
  enum class MovedBy { pointer, keys, owner };
  // The Input at the readout's `step`, and how far `input` lies across the whole Input, from 0
  // at its low end to 1 at its high end.
  double input_of(int step) const;
  double share_of(double input) const;
  void move_readout(int step, MovedBy by);
  void take_readout_away();
  std::optional<int> step_after_key(const QKeyEvent& key) const;
  bool zoom_by_key(const QKeyEvent& key);
  void zoom_to(const AxisRange& inputs, const AxisRange& values);
  void zoom_around(const QPointF& fixed, double factor);
  void zoom_to_dragged(const PlotLayout& layout);

  PlotContent content_;
  QList<QPointF> marked_;
  QChar decimal_point_ = u'.';

  std::function<QStringList(double input)> readout_text_;
  std::optional<int> readout_step_;  // in thousandths of the whole Input from its low end
  MovedBy readout_moved_by_ = MovedBy::owner;
  std::optional<PlotZoom> zoom_;
  std::optional<QPoint> drag_from_;  // where the left button went down on the plot
  QPoint drag_to_;
  bool exporting_ = false;  // while a copy or a file is drawn
};

}  // namespace fillmap
