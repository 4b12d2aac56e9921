/*
 * Paints the input page's framed boxes and moves through radio items by arrow key. paintEvent
 * frames the box from frameTop, which derives from captionRect, and draws the caption over the
 * gap; RadioGroup filters the key presses of each child added to it.
 */
#include "ui/group_box.h"

#include <qdrawutil.h>

#include <QAbstractButton>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace fillmap {

namespace {

constexpr int caption_indent = 8;

}  // namespace

QRect GroupBox::captionRect() const {
  const QFontMetrics metrics(font());
  return {caption_indent, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

int GroupBox::frameTop() const { return captionRect().height() / 2 - 1; }

void GroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect caption = captionRect();
  painter.save();
  // An etched frame whose top line stops short of the caption on both sides.
  painter.setClipRegion(QRegion(rect()) - caption.adjusted(-2, 0, 2, 0));
  qDrawShadeRect(&painter, rect().adjusted(0, frameTop(), 0, 0), palette(), true);
  painter.restore();
  // Drawn after restore, so outside the frame's clip; an & in a title underlines the next letter,
  // and the text greys while the box is disabled.
  style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::TextShowMnemonic, palette(),
                        isEnabled(), title(), QPalette::WindowText);
}

void RadioGroup::childEvent(QChildEvent* event) {
  // The items take the arrow keys before their own handling moves by position on the screen.
  if (event->added()) event->child()->installEventFilter(this);
  GroupBox::childEvent(event);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  int step = 0;
  if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
  if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
  const QList<QAbstractButton*> items = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
  const auto at = items.indexOf(qobject_cast<QAbstractButton*>(watched));
  if (step == 0 || at < 0) return false;
  // With three items, Up on the first gives (0 - 1 + 3) % 3 = 2, the last.
  QAbstractButton* next = items[(at + step + items.size()) % items.size()];
  next->setFocus(Qt::OtherFocusReason);
  // The click checks the item, and returning true keeps the child from handling the key itself.
  next->click();
  return true;
}

}  // namespace fillmap
