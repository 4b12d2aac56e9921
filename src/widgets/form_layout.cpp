#include "widgets/form_layout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QWidget>

namespace fillmap {

namespace {

constexpr double design_dpi = 96;

// Turns each font a form's setupUi sets into its pixel height as it is set. The Designer file
// sets a widget's font right after making the widget, before its children: converted then, the
// font is passed on once, not again to every widget below when converted afterwards.
//
// While it lives, the program's font is the form's own, and the desktop's font is back when it
// ends: a text field lays out its text in the program's font as it is made, before it takes the
// form's font, and the desktop's font would otherwise be loaded at start for that alone.
class FormFonts final : public QObject {
 public:
  explicit FormFonts(QWidget* form) : form_(form) {}
  ~FormFonts() override { QApplication::setFont(desktop_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FontChange || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QFont font = widget->font();
    // Inherited fonts arrive in pixels already, as do the converted ones.
    if (!widget->testAttribute(Qt::WA_SetFont) || font.pointSizeF() <= 0) return false;
    font.setPixelSize(qRound(font.pointSizeF() * design_dpi / points_per_inch));
    widget->setFont(font);
    if (widget == form_) QApplication::setFont(font);
    return false;
  }

 private:
  QWidget* form_;
  QFont desktop_ = QApplication::font();
};

QString alignment(const QObject* child) {
  return child->isWidgetType() ? child->property("align").toString() : QString();
}

void align_children(QWidget* container) {
  const auto* frame = qobject_cast<QFrame*>(container);
  const QRect inside = frame ? frame->contentsRect() : container->rect();
  int top = inside.top();
  for (QObject* child : container->children()) {
    if (alignment(child) != QLatin1String("top")) continue;
    auto* strip = static_cast<QWidget*>(child);
    strip->setGeometry(inside.left(), top, inside.width(), strip->height());
    top += strip->height();
  }
  for (QObject* child : container->children()) {
    if (alignment(child) != QLatin1String("client")) continue;
    static_cast<QWidget*>(child)->setGeometry(inside.left(), top, inside.width(),
                                              inside.bottom() + 1 - top);
  }
}

// Aligns the children of every container it watches when that container is resized.
class Aligner final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) align_children(static_cast<QWidget*>(watched));
    return false;
  }
};

void align_strips(QWidget* form) {
  auto* aligner = new Aligner(form);
  QList<QWidget*> containers;
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    QWidget* container = widget->parentWidget();
    if (alignment(widget).isEmpty() || containers.contains(container)) continue;
    containers.append(container);
    container->installEventFilter(aligner);
    align_children(container);
  }
}

}  // namespace

void set_up_form(QWidget* form, const std::function<void()>& setup_ui) {
  {
    FormFonts form_fonts(form);
    QApplication::instance()->installEventFilter(&form_fonts);
    setup_ui();
  }
  align_strips(form);
}

}  // namespace fillmap
