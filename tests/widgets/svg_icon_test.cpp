// Icons drawn from the program's SVG pictures when they are first shown: the drawing fills the
// size asked for, and a disabled button's glyph is told apart from an enabled one.

#include "widgets/svg_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace fillmap::testing {
namespace {

int opaque_pixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
  return count;
}

TEST(SvgIcon, DrawsThePictureAtEverySizeAskedFor) {
  for (const char* source : {":/fillmap.svg", ":/glyph_calculator.svg", ":/glyph_printer.svg"}) {
    SCOPED_TRACE(source);
    const QIcon icon = svg_icon(QString::fromLatin1(source));
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 48}) {
      const QPixmap drawn = icon.pixmap(side, side);
      EXPECT_EQ(drawn.size(), QSize(side, side));
      // Each picture covers a good part of its square, not a corner of it.
      EXPECT_GT(opaque_pixels(drawn), side * side / 3);
    }
  }
}

TEST(SvgIcon, ADisabledGlyphDiffersFromTheNormalOne) {
  const QIcon icon = svg_icon(QStringLiteral(":/glyph_printer.svg"));
  EXPECT_NE(icon.pixmap(16, QIcon::Disabled).toImage(), icon.pixmap(16, QIcon::Normal).toImage());
}

TEST(SvgIcon, AMissingPictureDrawsNothingAndDoesNotFail) {
  const QPixmap drawn = svg_icon(QStringLiteral(":/no_such_picture.svg")).pixmap(16, 16);
  EXPECT_EQ(drawn.size(), QSize(16, 16));
  EXPECT_EQ(opaque_pixels(drawn), 0);
}

}  // namespace
}  // namespace fillmap::testing
