// The window's style is the platform's: the menu bar's overflow arrow, fetched only when it is
// first drawn, is the platform's arrow, every other picture comes straight from the platform's
// style, and the tab pages' frame, drawn in bands, is the platform's frame to the pixel.

#include "widgets/window_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace fillmap::testing {
namespace {

QImage drawn(const QIcon& icon, const QSize& size) { return icon.pixmap(size).toImage(); }

TEST(WindowStyle, DrawsThePlatformsPictures) {
  WindowStyle style;
  for (const QStyle::StandardPixmap picture :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxCritical}) {
    SCOPED_TRACE(picture);
    const QIcon platform = style.baseStyle()->standardIcon(picture);
    const QIcon ours = style.standardIcon(picture);
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
      EXPECT_FALSE(drawn(ours, size).isNull());
      EXPECT_EQ(drawn(ours, size), drawn(platform, size));
    }
    EXPECT_EQ(ours.actualSize(QSize(64, 64)), platform.actualSize(QSize(64, 64)));
  }
}

TEST(WindowStyle, DrawsTheTabPagesFrameAsThePlatformDoes) {
  WindowStyle style;
  // Tall and short frames, with a height that is not a whole number of bands, at an offset.
  for (const QRect frame : {QRect(0, 0, 640, 423), QRect(3, 7, 200, 37), QRect(1, 2, 50, 5)}) {
    SCOPED_TRACE(frame.height());
    QStyleOptionTabWidgetFrame option;
    option.rect = frame;
    option.palette = QApplication::palette();
    const auto draw = [&](const QStyle& drawing) {
      QImage image(frame.bottomRight().x() + 5, frame.bottomRight().y() + 5,
                   QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      drawing.drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
      return image;
    };
    EXPECT_EQ(draw(style), draw(*style.baseStyle()));
  }
}

}  // namespace
}  // namespace fillmap::testing
