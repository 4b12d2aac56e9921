// The titles the window system shows. Qt adds the application's display name to every window
// title when a display name is set, which would make the calculation's box read "Error — FILLMAP".
// These tests need the X11 platform, where the title is a property of the window that xprop
// reads; CTest runs them under a virtual X server, and elsewhere they are skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/qt/dialogs.h"
#include "ui/about.h"
#include "ui/application.h"
#include "ui/fillmap0.h"

namespace fillmap::testing {
namespace {

// The title the window system holds for a shown window.
std::string window_system_title(QWidget* window) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window->winId()), "-notype", "_NET_WM_NAME"});
  EXPECT_TRUE(xprop.waitForFinished());
  // _NET_WM_NAME = "Error"
  return QString::fromUtf8(xprop.readAllStandardOutput()).section('"', 1, -2).toStdString();
}

class PlatformTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X11 platform";
    set_up_application();
  }
};

TEST_F(PlatformTitle, TheBoxesReadExactlyTheirTitles) {
  SystemDialogs real;
  const struct {
    const char* name;
    std::function<void()> show;
    const char* title;
  } cases[] = {
      {"error box", [&] { real.error_box(nullptr, "Invalid diameter (d) !"); }, "Error"},
      {"exception box", [&] { real.exception_box(nullptr, "Floating point overflow."); },
       "FILLMAP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string title;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      closer.stop();
      title = window_system_title(box);
      box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    c.show();
    EXPECT_EQ(title, c.title);
  }
}

TEST_F(PlatformTitle, TheWindowsReadExactlyTheirTitles) {
  TForm1 form;
  form.show();
  EXPECT_EQ(window_system_title(&form), "FILLMAP");
  AboutBox->show();
  EXPECT_EQ(window_system_title(AboutBox), "About FILLMAP");
}

}  // namespace
}  // namespace fillmap::testing
