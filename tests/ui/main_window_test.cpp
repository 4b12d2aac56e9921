// The main window as the user meets it: the start state, the ways into the calculation, the
// error box and the standard exception box.

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/exceptions.h"
#include "platform/qt/exception_box.h"
#include "recording_view.h"
#include "ui/group_box.h"
#include "window_fixture.h"

namespace fillmap::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MainWindow = WindowTest;

TEST_F(MainWindow, StartsOnTheInitialPageWithTheReportTabHidden) {
  EXPECT_EQ(form.windowTitle(), "FILLMAP");
  EXPECT_EQ(pages()->size(), QSize(640, 423));
  EXPECT_EQ(page(), page("TabSheetStart"));
  QStringList shown;
  for (int tab = 0; tab < pages()->count(); ++tab)
    if (pages()->isTabVisible(tab)) shown << pages()->tabText(tab);
  EXPECT_EQ(shown, QStringList({"Initial Page", "Input Page", "Output Page", "Help Page",
                                "Chart Page", "Fill Page"}));
}

// The letter an "&" marks in `text`, or none.
std::optional<QChar> mnemonic(const QString& text) {
  for (qsizetype at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != u'&') continue;
    if (text[at + 1] == u'&') {
      ++at;
      continue;
    }
    return text[at + 1].toLower();
  }
  return std::nullopt;
}

// Alt and a letter reach one control of a page: never two of its own, nor one of the menu bar's.
TEST_F(MainWindow, EveryPagesMnemonicsAreItsOwn) {
  for (int tab = 0; tab < pages()->count(); ++tab) {
    if (!pages()->isTabVisible(tab)) continue;
    // Shown, as the Chart page makes its controls when it is first shown.
    pages()->setCurrentIndex(tab);
    QWidget* on = pages()->widget(tab);
    SCOPED_TRACE(pages()->tabText(tab).toStdString());
    // The menu bar's items shown with the page.
    QStringList texts;
    for (const QAction* item : find<QMenuBar>("MainMenu1")->actions())
      if (item->isVisible()) texts << item->text();
    for (const QAbstractButton* button : on->findChildren<QAbstractButton*>())
      texts << button->text();
    for (const QLabel* label : on->findChildren<QLabel*>())
      if (label->buddy()) texts << label->text();
    for (const QTabWidget* tabs : on->findChildren<QTabWidget*>())
      for (int inner = 0; inner < tabs->count(); ++inner) texts << tabs->tabText(inner);
    QMap<QChar, QStringList> reached;
    for (const QString& text : texts)
      if (const std::optional<QChar> letter = mnemonic(text)) reached[*letter] << text;
    for (const auto& [letter, owners] : reached.asKeyValueRange())
      EXPECT_EQ(owners.size(), 1) << owners.join(", ").toStdString();
  }
}

TEST_F(MainWindow, StartsWithTheSphericalLayoutAndNoResults) {
  struct Row {
    const char* label;
    const char* field;
    const char* text;
    bool enabled;
  };
  const Row rows[] = {
      {"Lb_diameter", "Ed_diameter", "10", true},
      {"Lb_length_cyl", "Ed_length_cyl", "", false},
      {"Lb_length_con", "Ed_length_con", "", false},
      {"Lb_angle", "Ed_angle", "", false},
      {"Lb_angle1", "Ed_angle", "", false},
      {"Lb_min_signal", "Ed_min_signal", "min", true},
      {"Lb_max_signal", "Ed_max_signal", "max", true},
      {"Lb_points", "Ed_points", "15", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(field(row.field), row.text);
    EXPECT_EQ(find(row.field)->isEnabled(), row.enabled);
    EXPECT_EQ(find(row.label)->isEnabled(), row.enabled);
    EXPECT_EQ(find<QLabel>(row.label)->buddy(), find(row.field));
  }
  EXPECT_EQ(find<QComboBox>("SizeUnits")->currentText(), "meters");
  EXPECT_EQ(find<QComboBox>("VolumeUnits")->currentText(), "m3");
  EXPECT_FALSE(find<QComboBox>("SizeUnits")->isEditable());
  EXPECT_FALSE(find<QComboBox>("VolumeUnits")->isEditable());

  auto* pictures = find("PanelImages");
  EXPECT_TRUE(find("ImageSphTank")->isVisibleTo(pictures));
  EXPECT_FALSE(find("ImageConTank")->isVisibleTo(pictures));
  EXPECT_FALSE(find("ImageCylTank")->isVisibleTo(pictures));
  EXPECT_EQ(text("TextTankImage"), "Spherical tank");
  EXPECT_EQ(text("TextTankShape"), "Spherical tank");
  EXPECT_EQ(text("TextZero"), " Zero  = ?");
  EXPECT_EQ(text("TextSpan"), " Span = ?");
  EXPECT_EQ(grid()->rowCount(), 0);
  const char* titles[] = {"Point", "Input (norm)", "Output (norm)", "Height", "Volume"};
  for (int column = 0; column < 5; ++column) EXPECT_EQ(column_title(column), titles[column]);
}

// The report and the command-line tool name the shapes as the window's items do.
TEST_F(MainWindow, ShapeItemsAreTheShapeNamesInCodeOrder) {
  const QList<QAbstractButton*> items = find<QButtonGroup>("GroupTankShapeItems")->buttons();
  ASSERT_EQ(items.size(), tank_shape_count);
  for (int code = 0; code < tank_shape_count; ++code) {
    EXPECT_EQ(items[code]->text(), shapes[code].item);
    EXPECT_EQ(find<QButtonGroup>("GroupTankShapeItems")->id(items[code]), code);
  }
}

// The input page's form names the parameters, starts them and bounds the points as tank files and
// the command-line tool do.
TEST_F(MainWindow, ParameterRowsAreTheVocabularysParameters) {
  for (const Parameter& p : parameters) {
    const std::string name = "Ed_" + field_name(p.field);
    SCOPED_TRACE(name);
    QWidget* edit = find(name.c_str());
    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
      if (label->buddy() == edit) labels << label->text();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), p.label);
    if (uses(shape_spherical, p.field)) {
      EXPECT_EQ(field(name.c_str()), p.start);
    }
  }
  auto* points = find<SpinEdit>("Ed_points");
  EXPECT_EQ(points->minimum(), min_points);
  EXPECT_EQ(points->maximum(), max_points);
}

TEST_F(MainWindow, CalculatesFromTheButtonAndFromTheUsersMoveToTheOutputPage) {
  struct Way {
    const char* name;
    std::function<void(MainWindow&)> act;
  };
  const Way ways[] = {
      {"Calculate button", [](MainWindow& t) { t.click("BtnCalculate"); }},
      {"click on the output tab", [](MainWindow& t) { t.click_tab("TabSheetOutput"); }},
      {"Ctrl+Tab in a field",
       [](MainWindow& t) {
         QTest::keyClick(t.find("Ed_diameter"), Qt::Key_Tab, Qt::ControlModifier);
       }},
      {"right arrow on the tabs",
       [](MainWindow& t) { QTest::keyClick(t.pages()->tabBar(), Qt::Key_Right); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    click_tab("TabSheetInput");
    choose("ShapeConical");  // a change of shape empties the results of the way before
    choose("ShapeSpherical");
    find<QComboBox>("VolumeUnits")->setCurrentText("liters");
    find("Ed_diameter")->setFocus();
    way.act(*this);
    EXPECT_EQ(page(), page("TabSheetOutput"));
    EXPECT_EQ(text("TextZero"), " Zero  = 0.000");
    EXPECT_EQ(text("TextSpan"), " Span = 523598.700");
    EXPECT_EQ(grid()->rowCount(), 17);
    EXPECT_EQ(column_title(3), "Height (meters)");
    EXPECT_EQ(column_title(4), "Volume (liters)");
    EXPECT_THAT(dialogs.log, IsEmpty());
  }
}

TEST_F(MainWindow, GridShowsTheTableUnderTheUnitsTitlesAndStaysReadOnly) {
  click_tab("TabSheetInput");
  find<QComboBox>("SizeUnits")->setCurrentText("feet");
  find<QComboBox>("VolumeUnits")->setCurrentText("US gal");
  click("BtnCalculate");
  ASSERT_EQ(grid()->rowCount(), 17);
  const char* titles[] = {"Point", "Input (norm)", "Output (norm)", "Height (feet)",
                          "Volume (US gal)"};
  const int widths[] = {35, 82, 82, 84, 84};
  auto* view = find<QTableView>("DBGrid1");
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(column_title(column), titles[column]);
    EXPECT_EQ(view->columnWidth(column), widths[column]) << column;
  }
  EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

// The grid's title row is left out until the grid is first shown; then it stands above the rows,
// before any calculation has laid the grid out again.
TEST_F(MainWindow, TheGridsTitleRowStandsAboveItsRowsWhenFirstShown) {
  auto* view = find<QTableView>("DBGrid1");
  const QHeaderView* title_row = view->horizontalHeader();
  pages()->setCurrentWidget(page("TabSheetOutput"));
  EXPECT_TRUE(title_row->isVisible());
  EXPECT_GE(title_row->height(), title_row->fontMetrics().height());
  EXPECT_EQ(view->viewport()->y(), title_row->geometry().bottom() + 1);
}

// Strips stay as wide as their container and a filling panel fills its page; placed controls
// keep their place.
TEST_F(MainWindow, StripsAndFillingPanelsFollowTheWindowsSize) {
  pages()->setCurrentWidget(page("TabSheetOutput"));
  QApplication::processEvents();
  form.resize(900, 600);
  QApplication::processEvents();
  auto* panel = find<QFrame>("PanelOutput");
  EXPECT_EQ(panel->geometry(), page("TabSheetOutput")->rect());
  const QRect inside = panel->contentsRect();
  EXPECT_EQ(find("TextTankShape")->geometry(),
            QRect(inside.left(), inside.top(), inside.width(), 23));
  EXPECT_EQ(find("TextFormula")->geometry(),
            QRect(inside.left(), inside.top() + 23, inside.width(), 20));
  EXPECT_EQ(find("DBGrid1")->geometry(), QRect(1, 44, 408, 350));
}

// A box's caption sits on the frame's top line, at its middle, above the contents placed at the
// top of the box.
TEST_F(MainWindow, GroupCaptionsSitOnTheFrameAboveTheirContents) {
  const struct {
    const char* box;
    const char* first;
    QPoint place;
  } cases[] = {
      {"GroupTankShape", "ShapeSpherical", {8, 15}},
      {"GroupUnits", "SizeUnits", {64, 22}},
      {"GroupParameters", "Ed_diameter", {124, 15}},
  };
  click_tab("TabSheetInput");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = find<GroupBox>(c.box);
    EXPECT_EQ(find(c.first)->pos(), c.place);
    const QRect caption = box->captionRect();
    EXPECT_EQ(caption.left(), 8);
    for (QWidget* content : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_FALSE(caption.intersects(content->geometry())) << content->objectName().toStdString();
    EXPECT_EQ(box->frameTop(), caption.height() / 2 - 1);
    // Right of the caption, the frame's line runs at the caption's middle, not below it.
    const QImage picture = box->grab().toImage();
    const int x = box->width() - 5;
    EXPECT_NE(picture.pixel(x, box->frameTop()), picture.pixel(x, box->frameTop() - 2));
    EXPECT_EQ(picture.pixel(x, box->frameTop() + 3), picture.pixel(x, box->frameTop() - 2));
  }
}

TEST_F(MainWindow, OtherPagesAndPageChangesByTheProgramCalculateNothing) {
  click_tab("TabSheetHelp");
  click_tab("TabSheetStart");
  pages()->setCurrentWidget(page("TabSheetOutput"));
  EXPECT_EQ(text("TextZero"), " Zero  = ?");
  EXPECT_EQ(grid()->rowCount(), 0);
}

// The wheel over the tabs changes no page, so it cannot run the calculation either.
TEST_F(MainWindow, TheWheelOverTheTabsChangesNoPage) {
  click_tab("TabSheetInput");
  enter("Ed_diameter", "0");  // a calculation would show its box
  QTabBar* tabs = pages()->tabBar();
  const QPoint at = tabs->tabRect(tabs->currentIndex()).center();
  for (const int delta : {-120, 120}) {
    QWheelEvent wheel(at, tabs->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
    EXPECT_EQ(page(), page("TabSheetInput")) << delta;
  }
  EXPECT_THAT(dialogs.log, IsEmpty());
}

// A click on a tab that fails before the page changes leaves nothing behind: the program's next
// change of page is not taken for the user's.
TEST_F(MainWindow, AClickThatFailsLeavesTheNextPageChangeToTheProgram) {
  click_tab("TabSheetInput");
  const auto failing = QObject::connect(pages()->tabBar(), &QTabBar::tabBarClicked,
                                        [] { throw std::runtime_error("in the click"); });
  {
#ifdef __SANITIZE_ADDRESS__
    // Qt's frames are built without clean-up on unwinding: what they hold while the exception
    // passes through them is never freed. That is the test's doing, not a leak of the program.
    const __lsan::ScopedDisabler own_leaks;
#endif
    EXPECT_THROW(click_tab("TabSheetHelp"), std::runtime_error);
  }
  QObject::disconnect(failing);
  EXPECT_EQ(page(), page("TabSheetInput"));
  pages()->setCurrentWidget(page("TabSheetOutput"));
  EXPECT_EQ(text("TextZero"), " Zero  = ?");
}

// The main window owns the About box, and neither program-wide reference outlives its window.
TEST(WindowLifetime, TheReferencesEndWithTheirWindows) {
  {
    TForm1 form;
    EXPECT_EQ(Form1, &form);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_FALSE(AboutBox->isVisible());
  }
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(AboutBox, nullptr);
}

// The window is drawn in its own fonts: a large desktop font changes neither the texts nor the
// grids' rows, which once took their height from the desktop's font, and the window's making
// leaves the program's font as the desktop has it.
TEST(WindowFonts, TheDesktopFontChangesNothingInTheWindow) {
  struct Drawn {
    int row_height;
    int other_row_height;  // the Chart page's grid, made when that page is first shown
    QFont title;
    QFont memo;
  };
  const auto draw = [] {
    TForm1 form;
    form.findChild<QTabWidget*>("PageControl1")
        ->setCurrentWidget(form.findChild<QWidget*>("TabSheetChart"));
    form.show();
    const auto rows = [&](const char* grid) {
      return form.findChild<QTableView*>(grid)->verticalHeader()->defaultSectionSize();
    };
    return Drawn{rows("DBGrid1"), rows("GridOther"), form.findChild<QLabel*>("StaticText2")->font(),
                 form.findChild<QLabel*>("Memo2")->font()};
  };
  const QFont desktop = QApplication::font();
  const Drawn as_usual = draw();
  QFont large = desktop;
  large.setPixelSize(30);
  QApplication::setFont(large);
  const Drawn under_large = draw();
  // The program's font, which its boxes show, is the desktop's again once the window is made.
  EXPECT_EQ(QApplication::font(), large);
  QApplication::setFont(desktop);

  EXPECT_EQ(under_large.row_height, as_usual.row_height);
  EXPECT_EQ(under_large.other_row_height, as_usual.other_row_height);
  EXPECT_EQ(under_large.title, as_usual.title);
  EXPECT_EQ(under_large.memo, as_usual.memo);
  EXPECT_EQ(as_usual.title.family(), "Liberation Serif");
  EXPECT_EQ(as_usual.title.pixelSize(), 37);
  EXPECT_EQ(as_usual.memo.family(), "Liberation Sans");
  EXPECT_EQ(as_usual.memo.pixelSize(), 11);
}

TEST_F(MainWindow, KeyboardSkipsTheHiddenReportPage) {
  pages()->setCurrentWidget(page("TabSheetOutput"));
  QTest::keyClick(pages()->tabBar(), Qt::Key_Right);
  EXPECT_EQ(page(), page("TabSheetHelp"));
  pages()->setCurrentWidget(page("TabSheetOutput"));
  QTest::keyClick(pages(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(page(), page("TabSheetHelp"));
}

TEST_F(MainWindow, AFailingValueBeepsShowsItsBoxAndReturnsToItsField) {
  struct Case {
    const char* shape;
    const char* field;
    const char* text;
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      {"ShapeSpherical", "Ed_points", "26", "Invalid number of points !", "Ed_points"},
      {"ShapeSpherical", "Ed_diameter", "0", "Invalid diameter (d) !", "Ed_diameter"},
      {"ShapeConical", "Ed_length_cyl", "0", "Invalid length of cylinder (L) !", "Ed_length_cyl"},
      {"ShapeFlatEnds", "Ed_angle", "90", "Invalid angle of inclination (x) !", "Ed_angle"},
      {"ShapeConical", "Ed_length_con", "-1", "Invalid length of cone (L1) !", "Ed_length_con"},
      {"ShapeSpherical", "Ed_min_signal", "-0.5", "Invalid height (h1) !", "Ed_min_signal"},
      {"ShapeSpherical", "Ed_max_signal", "11", "Invalid height (h2) !", "Ed_max_signal"},
      {"ShapeSpherical", "Ed_max_signal", "0", "Height (h1) must be less than height (h2) !",
       "Ed_min_signal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    click_tab("TabSheetInput");
    choose(c.shape);
    const char* valid[][2] = {{"Ed_points", "15"},     {"Ed_diameter", "10"},
                              {"Ed_length_cyl", "4"},  {"Ed_length_con", "1"},
                              {"Ed_angle", "0"},       {"Ed_min_signal", "min"},
                              {"Ed_max_signal", "max"}};
    for (const auto& [name, text] : valid) enter(name, text);
    enter(c.field, c.text);
    dialogs.log.clear();
    click("BtnCalculate");
    EXPECT_THAT(dialogs.log, ElementsAre("beep", std::string("box ") + c.message));
    EXPECT_EQ(page(), page("TabSheetInput"));
    EXPECT_EQ(form.focusWidget(), find(c.focus));
  }
}

// The calculation switches to the output page and back itself; that must not run it again.
TEST_F(MainWindow, AFailingValueMetOnTheOutputTabIsReportedOnce) {
  enter("Ed_diameter", "-1");
  click_tab("TabSheetOutput");
  EXPECT_THAT(dialogs.log, ElementsAre("beep", "box Invalid diameter (d) !"));
  EXPECT_EQ(page(), page("TabSheetInput"));
}

TEST_F(MainWindow, ATextThatIsNoNumberReachesTheStandardExceptionBox) {
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Ed_points", "", "exception '' is not a valid integer value."},
      {"Ed_diameter", "abc", "exception 'abc' is not a valid floating point value."},
      {"Ed_diameter", "1e39", "exception Floating point overflow."},
      {"Ed_min_signal", "Min", "exception 'Min' is not a valid floating point value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    enter(c.field, c.text);
    dialogs.log.clear();
    click_tab("TabSheetOutput");
    EXPECT_THAT(dialogs.log, ElementsAre(c.message));
    EXPECT_EQ(page(), page("TabSheetInput"));
    EXPECT_EQ(form.focusWidget(), find(c.field));
    enter("Ed_points", "15");
    enter("Ed_diameter", "10");
    enter("Ed_min_signal", "min");
  }
}

TEST(ExceptionBoxText, AddsAFullStopOnlyWhereTheMessageLacksOne) {
  EXPECT_EQ(exception_box_text(EDatabaseError("No Records")), "No Records.");
  EXPECT_EQ(exception_box_text(EDatabaseError("Bookmark not found.")), "Bookmark not found.");
}

// The real boxes, closed by a timer as soon as they are shown: modal, the error icon, the title,
// the text and one "OK" button.
TEST_F(MainWindow, RealBoxesShowTitleIconTextAndOneOkButton) {
  struct Case {
    const char* diameter;
    QString title;
    const char* message;
  };
  const Case cases[] = {
      {"0", "Error", "Invalid diameter (d) !"},
      {"abc", QApplication::applicationDisplayName(), "'abc' is not a valid floating point value."},
      {"<b>x</b>", QApplication::applicationDisplayName(),
       "'<b>x</b>' is not a valid floating point value."},
  };
  set_dialogs(nullptr);
  click_tab("TabSheetInput");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    enter("Ed_diameter", c.diameter);
    QString title, message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    bool modal = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      closer.stop();
      title = box->windowTitle();
      message = box->text();
      icon = box->icon();
      format = box->textFormat();
      modal = box->isModal();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    click("BtnCalculate");
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText);  // the field's text as typed, not as markup
    EXPECT_TRUE(modal);
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_EQ(page(), page("TabSheetInput"));
    EXPECT_EQ(form.focusWidget(), find("Ed_diameter"));
  }
}

TEST_F(MainWindow, ExitClosesTheWindowWithoutAQuestion) {
  click_menu("Exit1");
  EXPECT_FALSE(form.isVisible());
  EXPECT_THAT(dialogs.log, IsEmpty());
}

TEST_F(MainWindow, AltXEndsTheProgramFromTheKeyboard) {
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace fillmap::testing
