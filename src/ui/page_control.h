#pragma once
// A tab widget that tells the user's change of page from the program's. The program changes the
// page with setCurrentIndex or setCurrentWidget; every other change is the user's and raises
// userChangedPage: a click or a key on the tabs, Ctrl+Tab on a page, a tab pressed by voice
// control, switch access or a screen reader. The calculation makes the output page active itself,
// and must not be run again by doing so.
//
// Assistive technology is offered the tabs as they are drawn: a hidden or disabled tab offers no
// press, so that a page the program keeps to itself cannot be reached.

#include <QTabWidget>

namespace fillmap {

class PageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);

  // The program's own changes of page. They hide QTabWidget's: a change made through a
  // QTabWidget pointer is taken for the user's.
  void setCurrentIndex(int index);
  void setCurrentWidget(QWidget* page);

 Q_SIGNALS:
  // The user made the page at `index` the active one.
  void userChangedPage(int index);

 private:
  class TabBar;

  bool program_change_ = false;
};

}  // namespace fillmap
