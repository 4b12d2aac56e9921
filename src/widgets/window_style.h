#pragma once
// The platform's style for the program's windows, with two changes that shorten the window's
// start and leave every pixel as it was:
// - The menu bar's overflow arrow is fetched from the style only when it is first drawn. A menu
//   bar asks for that arrow when it is made, and reading its picture has Qt load every
//   image-format plugin it has, which costs more than a tenth of the window's start. The arrow
//   is drawn only when the window is too narrow for its menu.
// - The frame of the tab pages is drawn in bands of rows, so that its long edges start no worker
//   threads of the painter (painting_bands.h).

#include <QProxyStyle>

namespace fillmap {

class WindowStyle final : public QProxyStyle {
 public:
  // The style the program would have without it: the platform's, or the one asked for with
  // -style or QT_STYLE_OVERRIDE.
  WindowStyle() = default;

  QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace fillmap
