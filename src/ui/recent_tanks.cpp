/*
 * Keeps the recent tank paths in the user's settings and mirrors them as File menu items. The
 * constructor reads the saved list and add moves a path to the front and saves; both then rebuild
 * the items with show_in_menu, which first removes every item it made before.
 */
#include "ui/recent_tanks.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <utility>

#include "platform/qt/exception_box.h"

namespace fillmap {

namespace {

const QString settings_key = QStringLiteral("recentTanks");

}  // namespace

// The same organization and application names on every call, so each QSettings reaches the same
// store.
QSettings user_settings() {
  return QSettings(QStringLiteral("fillmap"), QStringLiteral("fillmap"));
}

RecentTanks::RecentTanks(QMenu* menu, std::function<void(const QString&)> open)
    : QObject(menu),
      menu_(menu),
      open_(std::move(open)),
      paths_(user_settings().value(settings_key).toStringList().mid(0, max_count)) {
  show_in_menu();
}

void RecentTanks::add(const QString& path) {
  // The path is made absolute so one file reached two ways is listed once; removing it before
  // prepending moves it up, e.g. [a, b, c] with b added gives [b, a, c].
  const QString absolute = QFileInfo(path).absoluteFilePath();
  paths_.removeAll(absolute);
  paths_.prepend(absolute);
  paths_ = paths_.mid(0, max_count);
  user_settings().setValue(settings_key, paths_);
  show_in_menu();
}

void RecentTanks::setEnabled(bool enabled) {
  enabled_ = enabled;
  for (QAction* item : items_) item->setEnabled(enabled);
}

void RecentTanks::show_in_menu() {
  // An item may be the one whose choice led here: it goes once its signal has been delivered.
  for (QAction* item : std::exchange(items_, {})) {
    menu_->removeAction(item);
    item->deleteLater();
  }
  if (paths_.isEmpty()) return;
  items_.append(menu_->addSeparator());
  for (int i = 0; i < paths_.size(); ++i) {
    const QString path = paths_[i];
    QAction* item = menu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName().replace('&', "&&")));
    item->setToolTip(QDir::toNativeSeparators(path));
    item->setStatusTip(item->toolTip());
    item->setEnabled(enabled_);
    connect(item, &QAction::triggered, this, [this, path] { run_handler([&] { open_(path); }); });
    items_.append(item);
  }
}

}  // namespace fillmap
