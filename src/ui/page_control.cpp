/*
 * Gives the window's pages a tab bar that ignores the wheel, an accessibility view of that bar,
 * and a signal for page changes the user makes. The constructor installs a factory that answers
 * for its TabBar with a TabBarAccessible, which lists one TabAccessible per tab, registered on
 * first request and kept by index, then the bar's child widgets. setCurrentIndex and
 * setCurrentWidget set program_change_ while they run, so currentChanged emits userChangedPage
 * only for clicks, keys or an assistive press.
 */
#include "ui/page_control.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QWheelEvent>
#include <utility>
#include <vector>

#include "platform/scope_exit.h"

namespace fillmap {

// The tabs themselves. The wheel changes no page.
class PageControl::TabBar final : public QTabBar {
 public:
  explicit TabBar(PageControl& pages) : QTabBar(&pages) {}

 protected:
  // Ignored rather than accepted, so the wheel event passes on to the parent widgets.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

namespace {

// One tab as assistive technology sees it. Its press does what a click on it can do: nothing on
// a tab that is hidden or disabled, or while a modal box holds the window.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(QTabBar& tabs, int index) : tabs_(&tabs), index_(index) {}

  // False once the bar is deleted, which the QPointer reports as null, or once tabs are removed
  // down to this index; text, rect, state and the press action then answer empty or invalid.
  bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(tabs_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && isValid() ? tabs_->tabText(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = tabs_->tabRect(index_);
    return {tabs_->mapToGlobal(tab.topLeft()), tab.size()};
  }

  QAccessible::State state() const override {
    if (!isValid()) {
      QAccessible::State invalid;
      invalid.invalid = true;
      return invalid;
    }
    // Starts from the bar's state, so a hidden, disabled or unfocused bar makes each tab so too; a
    // tab counts as focused only when it is also the current one.
    QAccessible::State state = parent()->state();
    const bool current = index_ == tabs_->currentIndex();
    state.invisible = state.invisible || !tabs_->isTabVisible(index_);
    state.disabled = state.disabled || !tabs_->isTabEnabled(index_);
    state.selectable = true;
    state.selected = current;
    state.focused = state.focused && current;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return takes_press() ? QStringList(pressAction()) : QStringList();
  }
  void doAction(const QString& action) override {
    // This is QTabBar's setCurrentIndex, not PageControl's, so the change is reported as the
    // user's through userChangedPage.
    if (action == pressAction() && takes_press()) tabs_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool takes_press() const {
    return isValid() && tabs_->isTabVisible(index_) && tabs_->isTabEnabled(index_) &&
           tabs_->isVisible() && tabs_->isEnabled() && !QApplication::activeModalWidget();
  }

  QPointer<QTabBar> tabs_;
  const int index_;
};

// The tab bar as assistive technology sees it: its tabs, in the bar's order so that the bar's
// own reports of the current tab name the right one, then the bar's scroll buttons.
class TabBarAccessible final : public QAccessibleWidget {
 public:
  explicit TabBarAccessible(QTabBar& tabs) : QAccessibleWidget(&tabs, QAccessible::PageTabList) {}
  ~TabBarAccessible() override {
    for (const QAccessible::Id id : tabs_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return tab_bar().count() + QAccessibleWidget::childCount(); }

  QAccessibleInterface* child(int index) const override {
    const int count = tab_bar().count();
    // Tabs come first: with 4 tabs, child(5) is the bar's widget child 1, such as a scroll button.
    if (index >= count) return QAccessibleWidget::child(index - count);
    if (index < 0) return nullptr;
    // Grows to the tab count on demand and never shrinks; an id of 0 marks a tab whose interface
    // is not yet registered.
    if (tabs_.size() < static_cast<std::size_t>(count)) tabs_.resize(count);
    QAccessible::Id& id = tabs_[index];
    if (!id) id = QAccessible::registerAccessibleInterface(new TabAccessible(tab_bar(), index));
    return QAccessible::accessibleInterface(id);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t index = 0; index < tabs_.size(); ++index)
      if (tabs_[index] && QAccessible::accessibleInterface(tabs_[index]) == child)
        return static_cast<int>(index);
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? widget : tab_bar().count() + widget;
  }

  // The bar is named by its current tab.
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const int current = tab_bar().currentIndex();
    return current < 0 ? QString() : child(current)->text(kind);
  }

 private:
  // The factory makes this interface only for a TabBar, so the cast holds.
  QTabBar& tab_bar() const { return *static_cast<QTabBar*>(widget()); }

  mutable std::vector<QAccessible::Id> tabs_;
};

}  // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  // The factory installed last is asked first, before the one Qt has for every tab bar.
  QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
    // Any other object gets nullptr, which leaves it to the factories asked next.
    auto* tabs = dynamic_cast<TabBar*>(object);
    return tabs ? new TabBarAccessible(*tabs) : nullptr;
  });
  // Before any tab is added, as QTabWidget requires of a replaced bar.
  setTabBar(new TabBar(*this));
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (!program_change_) Q_EMIT userChangedPage(index);
  });
}

// QTabWidget's own setCurrentIndex is not virtual, so only calls made on a PageControl reach this
// one and are kept from userChangedPage.
void PageControl::setCurrentIndex(int index) {
  const ScopeExit restore(
      [this, was = std::exchange(program_change_, true)] { program_change_ = was; });
  QTabWidget::setCurrentIndex(index);
}

// Routed through setCurrentIndex so that it too counts as the program's change.
void PageControl::setCurrentWidget(QWidget* page) { setCurrentIndex(indexOf(page)); }

}  // namespace fillmap
