/*
 * WindowStyle is a proxy style that changes two things. The toolbar extension button's icon is
 * wrapped in a DeferredIconEngine, so the base style makes it only when the icon is first used.
 * The tab widget frame is drawn through paint_in_bands. Every other request goes to QProxyStyle
 * unchanged. DeferredIconEngine forwards each query to the icon that make_ returns on its first
 * call and keeps that icon afterwards.
 */
#include "widgets/window_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <functional>
#include <optional>
#include <utility>

#include "widgets/painting_bands.h"

namespace fillmap {

namespace {

// An icon whose pictures are made the first time any of them is wanted.
class DeferredIconEngine final : public QIconEngine {
 public:
  explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  // A clone copies make_ but not an icon already made, so it makes its own on first use.
  QIconEngine* clone() const override { return new DeferredIconEngine(make_); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The made icon's picture is centred in rect when its size differs from it.
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }

 private:
  const QIcon& icon() {
    if (!icon_) icon_ = make_();
    return *icon_;
  }

  std::function<QIcon()> make_;
  std::optional<QIcon> icon_;
};

}  // namespace

QIcon WindowStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                const QWidget* widget) const {
  if (picture != SP_ToolBarHorizontalExtensionButton)
    return QProxyStyle::standardIcon(picture, option, widget);
  // The QPointer turns into null if the base style is destroyed before the icon is first used; the
  // lambda then returns an empty icon instead of calling through a dangling pointer.
  return QIcon(new DeferredIconEngine([base = QPointer<QStyle>(baseStyle())]() -> QIcon {
    return base ? base->standardIcon(SP_ToolBarHorizontalExtensionButton) : QIcon();
  }));
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameTabWidget)
    return QProxyStyle::drawPrimitive(element, option, painter, widget);
  paint_in_bands(*painter, option->rect,
                 [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

}  // namespace fillmap
