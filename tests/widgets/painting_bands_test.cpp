// A picture drawn in bands comes out as drawn in one pass, to the pixel, on ordinary and
// high-density screens: the start picture at its place, and squeezed into an odd area off the
// origin.

#include "widgets/painting_bands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>

namespace fillmap::testing {
namespace {

TEST(PaintingBands, DrawTheSamePixelsAsOnePass) {
  QSvgRenderer renderer(QStringLiteral(":/start_picture.svg"));
  ASSERT_TRUE(renderer.isValid());
  for (const qreal ratio : {1.0, 2.0}) {
    for (const QRect area : {QRect(0, 0, 348, 245), QRect(5, 9, 120, 77)}) {
      SCOPED_TRACE(ratio);
      const auto draw = [&](bool in_bands) {
        QImage image(QSize(360, 260) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const auto render = [&] { renderer.render(&painter, area); };
        if (in_bands) {
          paint_in_bands(painter, area, render);
        } else {
          render();
        }
        return image;
      };
      EXPECT_EQ(draw(true), draw(false));
    }
  }
}

}  // namespace
}  // namespace fillmap::testing
