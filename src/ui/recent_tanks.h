#pragma once
// The tank files opened or saved last, newest first, kept in the user's settings and listed at
// the end of the File menu as "&1 pump.fillmap" ... "&5 ...".

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QAction;

namespace fillmap {

// The user's settings of this program: the recent tanks, the window's size and place.
QSettings user_settings();

class RecentTanks : public QObject {
  Q_OBJECT

 public:
  static constexpr int max_count = 5;

  // Lists the remembered files in `menu`; choosing one calls `open` with its path.
  RecentTanks(QMenu* menu, std::function<void(const QString&)> open);

  // Puts `path` first in the list, drops what falls beyond the fifth and remembers the list.
  void add(const QString& path);
  const QStringList& paths() const { return paths_; }
  // Whether the listed files may be opened now; files listed later follow it too.
  void setEnabled(bool enabled);

 private:
  void show_in_menu();

  QMenu* menu_;
  std::function<void(const QString&)> open_;
  QStringList paths_;
  QList<QAction*> items_;
  bool enabled_ = true;
};

}  // namespace fillmap
