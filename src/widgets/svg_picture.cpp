/*
 * SvgPicture renders its SVG into a pixmap at the screen's pixel ratio on the first paint after
 * setSource and reuses that pixmap on every later paint. setSource clears the pixmap so the next
 * paint renders again.
 */
#include "widgets/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

#include "widgets/painting_bands.h"

namespace fillmap {

void SvgPicture::setSource(const QString& source) {
  source_ = source;
  rendered_ = QPixmap();
  update();
}

void SvgPicture::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (rendered_.isNull() && !source_.isEmpty()) {
    QSvgRenderer renderer(source_);
    // Pictures larger than their place shrink to fit it; the others keep their drawn size.
    const QSize drawn = renderer.defaultSize().scaled(size(), Qt::KeepAspectRatio);
    // With a default size of 100x50, an 80x80 widget gives 80x40, while a 300x300 widget keeps
    // 100x50.
    const QSize size = renderer.defaultSize().boundedTo(drawn);
    rendered_ = QPixmap(size * ratio);
    rendered_.setDevicePixelRatio(ratio);
    rendered_.fill(Qt::transparent);
    QPainter painter(&rendered_);
    paint_in_bands(painter, QRect(QPoint(0, 0), size),
                   [&] { renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size))); });
  }
  QPainter painter(this);
  // deviceIndependentSize divides out the pixel ratio, so centring works in the widget's logical
  // pixels.
  const QSize shown = rendered_.deviceIndependentSize().toSize();
  painter.drawPixmap((width() - shown.width()) / 2, (height() - shown.height()) / 2, rendered_);
}

}  // namespace fillmap
