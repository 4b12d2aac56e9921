// The page tabs as voice control, switch access and screen readers meet them: every tab the user
// sees is listed and pressed like a click, which calculates as a click does; the hidden Report
// page's tab is listed invisible and cannot be pressed.

#include <QAccessible>
#include <QDialog>
#include <QTimer>
#include <QToolButton>

#include "widgets/plot_view.h"
#include "window_fixture.h"

namespace fillmap::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AccessibleTabs : public WindowTest {
 protected:
  QAccessibleInterface* bar() { return QAccessible::queryAccessibleInterface(pages()->tabBar()); }
  // The tab of the page `name`, found among the bar's children by its title, as a voice command
  // names it.
  QAccessibleInterface* tab(const char* name) {
    const QString title = pages()->tabText(pages()->indexOf(page(name)));
    for (int index = 0; index < bar()->childCount(); ++index) {
      QAccessibleInterface* child = bar()->child(index);
      if (child->role() == QAccessible::PageTab && child->text(QAccessible::Name) == title)
        return child;
    }
    ADD_FAILURE() << "no tab " << title.toStdString();
    return nullptr;
  }
  QStringList actions(const char* name) { return tab(name)->actionInterface()->actionNames(); }
  // Asks for the press also where none is offered, as a client may.
  void press_tab(const char* name) {
    tab(name)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  // Empties the results, as a change of shape does.
  void start_on_the_input_page() {
    click_tab("TabSheetInput");
    choose("ShapeConical");
    choose("ShapeSpherical");
  }
  // The Chart page's charts are made when that page is first shown.
  qsizetype chart_series() {
    const auto* chart = form.findChild<PlotView*>(QStringLiteral("ChartOutput"));
    return chart ? chart->series().size() : 0;
  }
};

// Every child is found again at its index, the tabs in the bar's order, so that the bar's own
// reports of a tab by its index name the right child; a tab's place is where the bar draws it.
TEST_F(AccessibleTabs, ListTheBarsTabsInOrderAndTheReportTabInvisibleWithoutPress) {
  QTabBar* tabs = pages()->tabBar();
  ASSERT_EQ(bar()->role(), QAccessible::PageTabList);
  ASSERT_GT(bar()->childCount(), tabs->count());
  for (int index = 0; index < bar()->childCount(); ++index)
    EXPECT_EQ(bar()->indexOfChild(bar()->child(index)), index) << index;
  for (int index = 0; index < tabs->count(); ++index) {
    SCOPED_TRACE(tabs->tabText(index).toStdString());
    QAccessibleInterface* child = bar()->child(index);
    EXPECT_EQ(child->text(QAccessible::Name), tabs->tabText(index));
    EXPECT_EQ(child->parent(), bar());
    const bool shown = tabs->isTabVisible(index);
    EXPECT_EQ(child->state().invisible, !shown);
    EXPECT_EQ(child->actionInterface()->actionNames(),
              shown ? QStringList(QAccessibleActionInterface::pressAction()) : QStringList());
    EXPECT_EQ(child->rect().isEmpty(), !shown);
    if (shown) {
      EXPECT_EQ(tabs->tabAt(tabs->mapFromGlobal(child->rect().center())), index);
    }
  }
  EXPECT_TRUE(qobject_cast<QToolButton*>(bar()->child(tabs->count())->object()));
  EXPECT_TRUE(tab("TabSheetReport")->state().invisible);
  EXPECT_THAT(actions("TabSheetReport"), IsEmpty());
}

TEST_F(AccessibleTabs, APressedOutputOrChartTabCalculatesAsAClickDoes) {
  const struct {
    const char* page;
    qsizetype chart_series;  // only the Chart page draws its charts
  } cases[] = {{"TabSheetOutput", 0}, {"TabSheetChart", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    start_on_the_input_page();
    ASSERT_EQ(grid()->rowCount(), 0);
    ASSERT_EQ(chart_series(), 0);
    press_tab(c.page);
    EXPECT_EQ(page(), page(c.page));
    EXPECT_TRUE(tab(c.page)->state().selected);
    EXPECT_EQ(text("TextZero"), " Zero  = 0.000");
    EXPECT_EQ(text("TextSpan"), " Span = 523.599");
    EXPECT_EQ(grid()->rowCount(), 17);
    EXPECT_EQ(chart_series(), c.chart_series);
    EXPECT_THAT(dialogs.log, IsEmpty());
  }
}

// A refused value met through a pressed tab is reported once, and the program's return to the
// value's field is not taken for a second choice of a page.
TEST_F(AccessibleTabs, APressedTabMeetsARefusedValueOnce) {
  for (const char* tab : {"TabSheetOutput", "TabSheetChart"}) {
    SCOPED_TRACE(tab);
    start_on_the_input_page();
    enter("Ed_diameter", "0");
    dialogs.log.clear();
    press_tab(tab);
    EXPECT_THAT(dialogs.log, ElementsAre("beep", "box Invalid diameter (d) !"));
    EXPECT_EQ(page(), page("TabSheetInput"));
    EXPECT_EQ(form.focusWidget(), find("Ed_diameter"));
    enter("Ed_diameter", "10");
  }
}

TEST_F(AccessibleTabs, TheReportPageCannotBeReached) {
  for (const char* from : {"TabSheetInput", "TabSheetOutput"}) {
    SCOPED_TRACE(from);
    click_tab(from);
    dialogs.log.clear();
    press_tab("TabSheetReport");
    EXPECT_EQ(page(), page(from));
    EXPECT_THAT(dialogs.log, IsEmpty());
  }
}

// A click cannot reach the window while a modal box holds it, and neither can a press: the
// calculation does not start again under its own box.
TEST_F(AccessibleTabs, APressWaitsWhileAModalBoxHoldsTheWindow) {
  start_on_the_input_page();
  QDialog box(&form);
  QTimer::singleShot(0, &box, [&] {
    EXPECT_THAT(actions("TabSheetOutput"), IsEmpty());
    press_tab("TabSheetOutput");
    box.reject();
  });
  box.exec();
  EXPECT_EQ(page(), page("TabSheetInput"));
  EXPECT_EQ(grid()->rowCount(), 0);
  press_tab("TabSheetOutput");
  EXPECT_EQ(page(), page("TabSheetOutput"));
  EXPECT_EQ(grid()->rowCount(), 17);
}

}  // namespace
}  // namespace fillmap::testing
