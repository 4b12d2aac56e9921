#pragma once
// An icon drawn from an SVG resource at whatever size it is asked for. The drawing is read the
// first time the icon is drawn, not when it is made, so the window's icon and the buttons'
// glyphs cost nothing at start-up until they are on screen.

#include <QIcon>
#include <QString>

namespace fillmap {

QIcon svg_icon(const QString& source);

}  // namespace fillmap
