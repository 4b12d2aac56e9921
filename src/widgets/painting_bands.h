#pragma once
// Qt's painter hands a fill of about a hundred rows or more to worker threads, which it starts
// when first needed and wakes for every such fill. For the few pictures the window draws once at
// start, starting and waking them costs several times the drawing itself. Drawn in bands of
// fewer rows, clipped to each band in turn, a picture comes out the same to the pixel, and no
// thread is started for it.

#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QtMath>
#include <algorithm>

namespace fillmap {

template <typename Draw>
void paint_in_bands(QPainter& painter, const QRect& area, Draw draw) {
  // 64 rows of the device's own pixels, whatever its pixel ratio.
  const int band_rows = std::max(1, qFloor(64 / painter.device()->devicePixelRatio()));
  for (int top = area.top(); top <= area.bottom(); top += band_rows) {
    painter.save();
    painter.setClipRect(QRect(area.left(), top, area.width(), band_rows), Qt::IntersectClip);
    draw();
    painter.restore();
  }
}

}  // namespace fillmap
