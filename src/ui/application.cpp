#include "ui/application.h"

#include <QApplication>
#include <QLocale>

#include "platform/conversions.h"
#include "platform/qt/exception_box.h"
#include "ui/fillmap0.h"
#include "ui/recent_tanks.h"
#include "vocabulary/version.h"
#include "widgets/svg_icon.h"
#include "widgets/window_style.h"

namespace fillmap {

namespace {

void take_decimal_separator_from_locale() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80)
    format_settings().decimal_separator = point[0].toLatin1();
}

}  // namespace

void set_up_application() {
  QApplication::setStyle(new WindowStyle);
  // No display name: Qt would add it to every window title, and the calculation's box would
  // read "Error — FILLMAP". Where a title is wanted, the application name stands in for it.
  QApplication::setApplicationName(QStringLiteral("FILLMAP"));
  QApplication::setApplicationVersion(QString::fromLatin1(fillmap_version));
  QApplication::setWindowIcon(svg_icon(QStringLiteral(":/fillmap.svg")));
  take_decimal_separator_from_locale();
  install_exception_box();
}

int run_program(const std::function<int()>& event_loop, const QString& tank_file) {
  set_up_application();
  TForm1 main_window;
  // The window opens where and as large as it was left; the first time, at its designed size.
  const QString geometry = QStringLiteral("windowGeometry");
  main_window.restoreGeometry(user_settings().value(geometry).toByteArray());
  main_window.show();
  if (!tank_file.isEmpty()) main_window.open_tank(tank_file);
  const int status = event_loop();
  user_settings().setValue(geometry, main_window.saveGeometry());
  return status;
}

}  // namespace fillmap
