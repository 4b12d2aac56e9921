// The window's style is the platform's: the menu bar's overflow arrow, fetched only when it is
// first drawn, is the platform's arrow, and every other picture comes straight from the
// platform's style.

#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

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

}  // namespace
}  // namespace fillmap::testing
