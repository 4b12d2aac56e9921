#pragma once
// The platform's style for the program's windows, with one change: the menu bar's overflow
// arrow is fetched from the style only when it is first drawn. A menu bar asks for that arrow
// when it is made, and reading its picture has Qt load every image-format plugin it has, which
// costs more than a tenth of the window's start. The arrow is drawn only when the window is too
// narrow for its menu.

#include <QProxyStyle>

namespace fillmap {

class WindowStyle final : public QProxyStyle {
 public:
  // The style the program would have without it: the platform's, or the one asked for with
  // -style or QT_STYLE_OVERRIDE.
  WindowStyle() = default;

  QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace fillmap
