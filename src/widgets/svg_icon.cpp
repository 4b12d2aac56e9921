/*
 * Supplies svg_icon, which wraps an SVG source in an icon engine that reads and renders the
 * drawing only when a pixmap is asked for. paint goes through pixmap at the painter's device-pixel
 * size. pixmap looks in the application-wide QPixmapCache under a key built from source, size and
 * mode. On a miss it renders, applies the style's effect for non-normal modes and stores the
 * result. The icon state takes no part in the drawing or the key.
 */
#include "widgets/svg_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <utility>

namespace fillmap {

namespace {

class SvgIconEngine final : public QIconEngine {
 public:
  explicit SvgIconEngine(QString source) : source_(std::move(source)) {}

  QIconEngine* clone() const override { return new SvgIconEngine(source_); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rect is in logical pixels: at ratio 2 a 16x16 rect asks for a 32x32 pixmap, which
    // setDevicePixelRatio then makes cover 16x16 again.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), drawn);
  }

  // The drawing fitted into `size`, centred; a disabled or selected icon is the platform's
  // version of the normal one. Each size and mode is drawn once.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // An empty size yields a null pixmap and caches nothing.
    if (size.isEmpty()) return {};
    const QString key = QStringLiteral("fillmap-icon:%1:%2x%3:%4")
                            .arg(source_)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(mode);
    QPixmap drawn;
    // The cache can evict entries, so a miss simply draws again.
    if (QPixmapCache::find(key, &drawn)) return drawn;
    drawn = QPixmap(size);
    drawn.fill(Qt::transparent);
    QSvgRenderer renderer(source_);
    // An unreadable source leaves a transparent pixmap, which is still cached.
    if (renderer.isValid()) {
      // A default size of 24x12 asked at 32x32 fits as 32x16, with its corner at (0, 8).
      const QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(size, Qt::KeepAspectRatio);
      const QPointF corner((size.width() - fitted.width()) / 2,
                           (size.height() - fitted.height()) / 2);
      QPainter painter(&drawn);
      renderer.render(&painter, QRectF(corner, fitted));
    }
    if (mode != QIcon::Normal) {
      QStyleOption option;
      option.palette = QApplication::palette();
      drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    QPixmapCache::insert(key, drawn);
    return drawn;
  }

 private:
  QString source_;
};

}  // namespace

QIcon svg_icon(const QString& source) { return QIcon(new SvgIconEngine(source)); }

}  // namespace fillmap
