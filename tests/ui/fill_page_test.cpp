// The Fill page: the log typed or pasted into its grid, its fit as fillmap-table makes it, bad
// readings flagged, undo and redo, and the log kept in the tank file with the question before an
// edited log is lost.

#include "ui/fill_page.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <cfenv>

#include "analysis/true_tank.h"
#include "fill/planner.h"
#include "platform/conversions.h"
#include "platform/scope_exit.h"
#include "widgets/plot_view.h"
#include "window_fixture.h"

namespace fillmap::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every text the accessibility tree gives of `widget` and what it holds.
QStringList accessible_texts(QWidget* widget) {
  QStringList texts;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* item) {
    if (!item) return;
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Value, QAccessible::Description})
      texts << item->text(kind);
    for (int child = 0; child < item->childCount(); ++child) walk(item->child(child));
  };
  walk(QAccessible::queryAccessibleInterface(widget));
  return texts;
}

// A horizontal cylinder with flat ends, 2 m across and 6 m long, as the user types it.
TankTexts cylinder() {
  TankTexts typed;
  typed.shape = shape_flat_ends;
  typed.fields[ParameterField::diameter] = "2";
  typed.fields[ParameterField::length_cyl] = "6";
  return typed;
}

// A fill of the cylinder read where the planner says, the instrument's zero 8 mm above the
// tank's bottom and each level off by up to 2 mm; `far_off` adds 60 mm to one reading. Rows of
// level and volume since the first batch, titles first, tab-separated.
QString measured_fill(std::optional<std::size_t> far_off = std::nullopt) {
  const Calculation nominal = fillmap::calculate(cylinder());
  const std::vector<fill::PlannedStep> steps =
      fill::plan_fill(analysis::true_tank(nominal, std::nullopt), 12);
  QString log = QStringLiteral("level\tvolume\n");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const double level = steps[i].level - 0.008 + 0.002 * (static_cast<double>(i % 3) - 1) +
                         (i == far_off ? 0.06 : 0);
    log += QString::number(level, 'f', 4) + '\t' +
           QString::number(steps[i].volume - steps[0].volume, 'f', 4) + '\n';
  }
  return log;
}

class FillPageTest : public WindowTest {
 protected:
  FillPageTest() {
    click_tab("TabSheetInput");
    choose("ShapeFlatEnds");
    enter("Ed_diameter", "2");
    enter("Ed_length_cyl", "6");
    click_tab("TabSheetFill");
  }

  FillPage* fill_page() { return find<FillPage>("TabSheetFill"); }
  QTableView* log_grid() { return find<QTableView>("GridLog"); }
  QAbstractItemModel* log() { return log_grid()->model(); }
  QString cell(int row, int column) { return log()->index(row, column).data().toString(); }
  // Pastes `text` at the grid's cell, as Ctrl+V there does.
  void paste(const QString& text, int row = 0, int column = 0) {
    QApplication::clipboard()->setText(text);
    log_grid()->setCurrentIndex(log()->index(row, column));
    QTest::keyClick(log_grid(), Qt::Key_V, Qt::ControlModifier);
  }
  void wait_for_fit() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !fill_page()->updating(); }, 20000));
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(log_grid(), key, modifiers);
  }
  // The rows the log holds, each as its level and volume.
  QStringList levels_and_volumes() {
    QStringList rows;
    for (int row = 0; row + 1 < log()->rowCount(); ++row)
      rows << cell(row, FillLogModel::level) + ' ' + cell(row, FillLogModel::volume);
    return rows;
  }
};

// Spreadsheets copy with either decimal separator, with titles or without: every way gives the
// same readings, and the fit reads each.
TEST_F(FillPageTest, PastingSpreadsheetRowsGivesTheReadings) {
  const struct {
    const char* name;
    QString text;
    QStringList rows;
  } cases[] = {
      {"titles, points", "Level\tVolume\n0.5\t0\n0.75\t1.25\n", {"0.5 0", "0.75 1.25"}},
      {"titles in another order", "volume\tlevel\r\n0\t0.5\r\n1.25\t0.75", {"0.5 0", "0.75 1.25"}},
      {"no titles, commas", "0,5\t0\n0,75\t1,25\n", {"0,5 0", "0,75 1,25"}},
      {"titles unknown, skipped", "Reading\tm3\n0.5\t0\n0.75\t1.25\n", {"0.5 0", "0.75 1.25"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_page()->open_fill(std::nullopt);
    paste(c.text);
    EXPECT_EQ(levels_and_volumes(), c.rows);
  }
  fill_page()->open_fill(std::nullopt);
  paste(measured_fill().replace('.', ','));
  wait_for_fit();
  EXPECT_THAT(find<QLabel>("TextFitState")->text().toStdString(),
              HasSubstr("Fit to the measured fill: geometry"));
}

// Without titles the cells go from the chosen column on, passing over the predicted level.
TEST_F(FillPageTest, PastingWithoutTitlesStartsAtTheChosenCell) {
  paste("0.5\t0");
  paste("1\t2\t3", 1, FillLogModel::level);
  paste("4", 1, FillLogModel::tank_temperature);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "1 2"}));
  EXPECT_EQ(cell(1, FillLogModel::temperature), "3");
  EXPECT_EQ(cell(1, FillLogModel::tank_temperature), "4");
}

TEST_F(FillPageTest, UndoAndRedoTakeBackAndRepeatEveryEdit) {
  log_grid()->setFocus();
  log_grid()->setCurrentIndex(log()->index(0, FillLogModel::level));
  key(Qt::Key_0);  // starts the cell's editor, which takes the rest
  QTest::keyClicks(QApplication::focusWidget(), ".5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Enter moves down, as in a spreadsheet.
  EXPECT_TRUE(QTest::qWaitFor([this] { return log_grid()->currentIndex().row() == 1; }));
  paste("0.7\t1\n0.9\t2", 1);
  ASSERT_EQ(levels_and_volumes(), QStringList({"0.5 ", "0.7 1", "0.9 2"}));

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 "}));
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList());
  key(Qt::Key_Y, Qt::ControlModifier);
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 ", "0.7 1", "0.9 2"}));

  log_grid()->setCurrentIndex(log()->index(1, FillLogModel::volume));
  key(Qt::Key_Delete);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 ", "0.7 ", "0.9 2"}));
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 ", "0.7 1", "0.9 2"}));
}

// What fillmap-table prints as CSV for the page's cylinder() fitted to `log` (rows as the page
// takes them, tab-separated) with `options`.
QString fillmap_table_csv(const QString& log, const QStringList& options = {}) {
  QTemporaryDir folder;
  const QString log_file = folder.filePath(QStringLiteral("log.csv"));
  QFile csv(log_file);
  EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write(QString(log).replace('\t', ',').toUtf8());
  csv.close();
  QProcess tool;
  tool.start(QStringLiteral(FILLMAP_TABLE_TOOL),
             QStringList{"--shape", "2", "--diameter", "2", "--length", "6", "--fill", log_file,
                         "--format", "csv"} +
                 options);
  EXPECT_TRUE(tool.waitForFinished());
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// The page fits exactly as fillmap-table does: the same table, parameters and residuals.
TEST_F(FillPageTest, TheFitTableAndResidualsAreFillmapTablesForTheSameLog) {
  paste(measured_fill());
  wait_for_fit();
  const QString printed = fillmap_table_csv(measured_fill());

  click("BtnCopyFitted");
  const QString table = QApplication::clipboard()->text();
  ASSERT_FALSE(table.isEmpty());
  EXPECT_TRUE(QString(printed).replace(',', '\t').startsWith(table));

  const auto* parameters = find<QTableWidget>("GridParameters");
  ASSERT_EQ(parameters->rowCount(), 2);  // the instrument's zero and the heel
  for (int row = 0; row < parameters->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < parameters->columnCount(); ++column)
      cells << parameters->item(row, column)->text();
    EXPECT_TRUE(printed.contains('\n' + cells.join(',') + '\n')) << cells.join(',').toStdString();
  }
  QStringList residuals;
  for (const QPointF& point : find<PlotView>("ChartResiduals")->series().at(1).points)
    residuals << QString::fromStdString(FloatToStrF(point.y(), shown_digits, 1));
  QStringList printed_residuals;
  const QStringList lines = printed.split('\n');
  const auto rows =
      lines.indexOf(QRegularExpression(QStringLiteral("^Level.*Residual \\(mm\\).*")));
  ASSERT_GE(rows, 0);
  for (qsizetype line = rows + 1; line < lines.size() && !lines[line].isEmpty(); ++line)
    printed_residuals << lines[line].split(',').at(3).trimmed();
  EXPECT_EQ(residuals, printed_residuals);
  const QString figures =
      find<QLabel>("TextResiduals")->text() + '\n' + find<QLabel>("TextTableError")->text();
  for (const QString& line : figures.split('\n'))
    EXPECT_TRUE(printed.contains(QString(line).replace(QStringLiteral(": "), QStringLiteral(","))))
        << line.toStdString();
}

// The fill of measured_fill() metered at 25 degrees C into a tank at 35, so that the corrections
// for the temperatures, and so their uncertainties, count.
QString warm_fill() {
  QString log;
  for (const QString& row : measured_fill().split('\n', Qt::SkipEmptyParts))
    log += row + (log.isEmpty() ? "\ttemperature\ttank_temperature\n" : "\t25\t35\n");
  return log;
}

// Each block of fillmap-table's CSV output begins with a row of titles: the column `column` of
// the rows under the titles that begin `titles`.
QStringList printed_column(const QString& printed, const QString& titles, int column) {
  QStringList cells;
  bool under = false;
  for (const QString& line : printed.split('\n')) {
    if (under && line.isEmpty()) break;
    if (under) cells << line.split(',').value(column);
    under = under || line.startsWith(titles);
  }
  return cells;
}

// The uncertainty is fillmap-table's for the same log and uncertainties: each row's U beside its
// Volume, ZERO's and SPAN's beside them, and how far the fitted tank may be from the tank. Each
// uncertainty typed on the page reaches the fit as its option reaches fillmap-table's, and
// changes what is shown: the diameter is freed, as the meter's errors that scale every volume
// would otherwise move the instrument's zero and the heel alone.
TEST_F(FillPageTest, TheUncertaintyIsFillmapTablesForTheSameSettings) {
  paste(warm_fill());
  click("Free_diameter");
  click("BtnUncertainty");
  auto* grid = find<QTableWidget>("GridFitted");
  const auto shown_u = [&] {
    QStringList cells;
    const int u = grid->columnCount() - 1;
    EXPECT_EQ(grid->horizontalHeaderItem(u)->text(), "U\n(m3)");
    for (int row = 0; row < grid->rowCount(); ++row) cells << grid->item(row, u)->text();
    return cells;
  };
  const auto type = [&](const char* field, const char* typed) {
    auto* edit = find<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(typed));
  };
  const struct {
    const char* field;
    const char* option;
    const char* typed;
  } cases[] = {
      {nullptr, nullptr, nullptr},  // every uncertainty as it starts
      {"EdMeterUncertainty", "--meter-uncertainty", "2"},
      {"EdMeterFactorUncertainty", "--meter-factor-uncertainty", "1"},
      {"EdMeterTemperatureUncertainty", "--meter-temperature-uncertainty", "10"},
      {"EdTankTemperatureUncertainty", "--tank-temperature-uncertainty", "10"},
      {"EdShellExpansionUncertainty", "--shell-expansion-uncertainty", "0.0001"},
  };
  QStringList start;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field ? c.field : "start values");
    if (c.field) type(c.field, c.typed);
    wait_for_fit();
    const QString printed = fillmap_table_csv(
        warm_fill(), QStringList{"--free", "diameter"} +
                         (c.option ? QStringList{c.option, c.typed} : QStringList{}));
    const QStringList u = shown_u();
    EXPECT_EQ(u, printed_column(printed, "Point,Output (norm),U (norm)", 4));
    // ZERO's and SPAN's U are the rows of fillmap-table's that name them.
    for (const char* figure : {"U of Zero,", "U of Span,"}) {
      const QString value = printed.section(QString::fromLatin1(figure), 1, 1).section('\n', 0, 0);
      ASSERT_FALSE(value.isEmpty()) << figure;
      EXPECT_TRUE(text("TextFittedZeroSpan").contains(QStringLiteral(" \u00b1 ") + value))
          << figure;
    }
    EXPECT_THAT(printed.toStdString(), HasSubstr(text("TextTableError").toStdString()));
    if (c.field)
      EXPECT_NE(u, start);
    else
      start = u;
    if (c.field) type(c.field, "");
  }
}

// The page takes the window's start size as it is, during a fill and after a fit, on either of
// the results' tabs: it never makes the window grow.
TEST_F(FillPageTest, FitsTheWindowsStartSizeOnBothResultsTabs) {
  const QSize start = form.size();
  auto* tabs = find<QTabWidget>("TabsFillResults");
  paste(measured_fill(5));
  wait_for_fit();
  // Folded, then with every panel under the grid unfolded, which then scroll.
  for (const bool unfolded : {false, true}) {
    SCOPED_TRACE(unfolded);
    if (unfolded)
      for (const char* panel : {"BtnCorrections", "BtnUncertainty", "BtnDetails"}) click(panel);
    for (const int tab : {0, 1}) {
      SCOPED_TRACE(tab);
      tabs->setCurrentIndex(tab);
      QApplication::processEvents();
      EXPECT_EQ(form.size(), start);
      EXPECT_LE(form.minimumSizeHint().width(), start.width());
      EXPECT_LE(form.minimumSizeHint().height(), start.height());
    }
  }
}

// "Report…" previews the fill report of the fit shown, and waits while there is none.
TEST_F(FillPageTest, ReportPreviewsTheFillReportOfTheFitShown) {
  EXPECT_FALSE(find("BtnReportFill")->isEnabled());
  paste(measured_fill());
  wait_for_fit();
  click("BtnReportFill");
  EXPECT_THAT(dialogs.log, ElementsAre("preview"));
  ASSERT_NE(dialogs.previewed, nullptr);
  paste("abc", 3, FillLogModel::volume);
  wait_for_fit();
  EXPECT_FALSE(find("BtnReportFill")->isEnabled());
}

// A reading far off the fit is tinted, and says by how much; the others are not.
TEST_F(FillPageTest, AReadingFarOffTheFitIsFlagged) {
  paste(measured_fill(5));
  wait_for_fit();
  for (int row = 0; row + 1 < log()->rowCount(); ++row) {
    SCOPED_TRACE(row);
    const QString tip = log()->index(row, FillLogModel::level).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(tip.isEmpty(), row != 5) << tip.toStdString();
    EXPECT_EQ(log()->index(row, FillLogModel::level).data(Qt::BackgroundRole).isValid(), row == 5);
  }
  EXPECT_THAT(log()->index(5, FillLogModel::level).data(Qt::ToolTipRole).toString().toStdString(),
              HasSubstr("mm off the fit"));
  EXPECT_FALSE(cell(5, FillLogModel::expected).isEmpty());
  // The residual chart's readout at its level names the row, as the grid numbers it.
  auto* chart = find<PlotView>("ChartResiduals");
  chart->showReadout(cell(5, FillLogModel::level).toDouble());
  EXPECT_THAT(chart->readoutText().join('\n').toStdString(), HasSubstr("Row 6 at"));

  // Left out, the reading is dealt with: greyed, no longer tinted, its distance still told.
  log()->setData(log()->index(5, FillLogModel::exclude), Qt::Checked, Qt::CheckStateRole);
  wait_for_fit();
  const QModelIndex left_out = log()->index(5, FillLogModel::level);
  EXPECT_FALSE(left_out.data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(left_out.data(Qt::ForegroundRole).isValid());
  EXPECT_THAT(left_out.data(Qt::ToolTipRole).toString().toStdString(), HasSubstr("off the fit"));
  EXPECT_FALSE(log()->index(4, FillLogModel::level).data(Qt::ForegroundRole).isValid());
}

// A click on a reading in the residual chart selects its row in the grid, and the grid's current
// row is ringed on the chart.
TEST_F(FillPageTest, TheChartAndTheGridChooseTheSameReading) {
  paste(measured_fill(5));
  wait_for_fit();
  find<QTabWidget>("TabsFillResults")->setCurrentIndex(0);
  auto* chart = find<PlotView>("ChartResiduals");
  const QList<QPointF>& readings = chart->series().at(1).points;
  ASSERT_GT(readings.size(), 7);
  const double level = cell(7, FillLogModel::level).toDouble();
  Q_EMIT chart->clicked(QPointF(level, 0));
  EXPECT_EQ(log_grid()->currentIndex().row(), 7);
  EXPECT_TRUE(log_grid()->selectionModel()->isRowSelected(7, {}));
  ASSERT_EQ(chart->marked().size(), 1);
  EXPECT_DOUBLE_EQ(chart->marked().front().x(), level);

  log_grid()->setCurrentIndex(log()->index(2, FillLogModel::volume));
  ASSERT_EQ(chart->marked().size(), 1);
  EXPECT_DOUBLE_EQ(chart->marked().front().x(), cell(2, FillLogModel::level).toDouble());
  log_grid()->setCurrentIndex(log()->index(log()->rowCount() - 1, 0));  // the row to type into
  EXPECT_TRUE(chart->marked().isEmpty());
}

// A bad cell is told under the grid, in words, and no box opens while the user types.
TEST_F(FillPageTest, ABadCellIsToldBesideTheGrid) {
  paste(measured_fill());
  paste("abc", 3, FillLogModel::volume);
  wait_for_fit();
  EXPECT_THAT(find<QLabel>("TextLogState")->text().toStdString(),
              HasSubstr("Row 4, column \"volume\": \"abc\" is not a number"));
  EXPECT_TRUE(dialogs.log.empty());
}

// "Use plan" during a fill adds the readings still to come below the log and changes no cell of
// a reading; Enter in the plan's window closes it without adding anything.
TEST_F(FillPageTest, APlanNeverTouchesTheReadings) {
  paste(measured_fill().section('\n', 0, 6));  // titles and six readings
  log()->setData(log()->index(2, FillLogModel::exclude), Qt::Checked, Qt::CheckStateRole);
  paste("12.5\t13", 0, FillLogModel::temperature);
  wait_for_fit();
  const auto cells = [this] {
    QStringList texts;
    for (int row = 0; row + 1 < log()->rowCount(); ++row)
      for (int column = 0; column < FillLogModel::count; ++column)
        if (column != FillLogModel::expected) texts << cell(row, column);
    return texts;
  };
  const QStringList measured = cells();
  const int rows = log()->rowCount() - 1;
  const auto plan_window = [this] {
    click("BtnPlanFill");
    return form.findChild<QDialog*>(QStringLiteral("PlanFill"));
  };

  QDialog* plan = plan_window();
  ASSERT_NE(plan, nullptr);
  QTest::keyClick(plan, Qt::Key_Return);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !form.findChild<QDialog*>(QStringLiteral("PlanFill")); }));
  EXPECT_EQ(cells(), measured);

  plan = plan_window();
  const auto* planned = plan->findChild<QTableWidget*>(QStringLiteral("PlanTable"));
  const double logged = cell(rows - 1, FillLogModel::volume).toDouble();
  ASSERT_GT(planned->rowCount(), 0);
  EXPECT_GT(planned->item(0, 0)->text().toDouble(), logged);
  QTest::mouseClick(plan->findChild<QAbstractButton*>(QStringLiteral("BtnUsePlan")),
                    Qt::LeftButton);
  EXPECT_EQ(cells().mid(0, measured.size()), measured);
  ASSERT_EQ(log()->rowCount() - 1, rows + planned->rowCount());
  EXPECT_EQ(cell(rows, FillLogModel::volume), planned->item(0, 0)->text());
  EXPECT_TRUE(cell(rows, FillLogModel::level).isEmpty());
  wait_for_fit();
  // The next reading to take is told beside the grid.
  EXPECT_THAT(text("TextNextReading").toStdString(),
              HasSubstr("Next: row " + std::to_string(rows + 1) + " at"));
}

// A heel typed in the plan's window moves every reading above its level and none beyond 98 % of
// the full tank; a heel that is no number or that the tank cannot take above it leaves no plan to
// use, and says why. The field is reached by Tab and by Alt+H, and named for a screen reader by its
// label.
TEST_F(FillPageTest, APlanStandsWithinWhatCanStillBeFilled) {
  click("BtnPlanFill");
  auto* plan = form.findChild<QDialog*>(QStringLiteral("PlanFill"));
  ASSERT_NE(plan, nullptr);
  auto* heel = plan->findChild<QLineEdit*>(QStringLiteral("EdPlanHeel"));
  const auto* planned = plan->findChild<QTableWidget*>(QStringLiteral("PlanTable"));
  const auto* fault = plan->findChild<QLabel*>(QStringLiteral("TextPlanFault"));
  const auto* use = plan->findChild<QAbstractButton*>(QStringLiteral("BtnUsePlan"));
  EXPECT_THAT(QAccessible::queryAccessibleInterface(heel)->text(QAccessible::Name).toStdString(),
              HasSubstr("Heel (m3)"));
  EXPECT_TRUE(heel->focusPolicy() & Qt::TabFocus);
  QStringList buddies;
  for (const QLabel* label : plan->findChildren<QLabel*>())
    if (label->buddy() == heel) buddies << label->text();
  EXPECT_EQ(buddies, QStringList{QStringLiteral("&Heel (m3):")});

  // The cylinder holds 18.850 m3.
  const analysis::TrueTank tank = analysis::true_tank(fillmap::calculate(cylinder()), std::nullopt);
  const struct {
    const char* typed;
    double heel;
    std::string fault;
  } cases[] = {
      {"", 0, ""},
      {"0.3", 0.3, ""},
      {"abc", 0, "The heel: \"abc\" is not a number."},
      {"18.5", 0,
       "The heel must be 0 or more and below the plan's top, 98 % of the full tank (18.473 m3)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    heel->selectAll();
    QTest::keyClick(heel, Qt::Key_Delete);
    QTest::keyClicks(heel, QString::fromLatin1(c.typed));
    EXPECT_EQ(fault->isVisibleTo(plan), !c.fault.empty());
    EXPECT_EQ(use->isEnabled(), c.fault.empty());
    if (!c.fault.empty()) {
      EXPECT_EQ(fault->text().toStdString(), c.fault);
      EXPECT_EQ(planned->rowCount(), 0);
      continue;
    }
    ASSERT_EQ(planned->rowCount(), 12);
    const double heel_level = analysis::level_for(tank, c.heel);
    for (int row = 0; row < planned->rowCount(); ++row) {
      EXPECT_GT(planned->item(row, 1)->text().toDouble(), heel_level);
      EXPECT_LE(planned->item(row, 0)->text().toDouble() + c.heel, 0.98 * tank.full());
    }
  }
}

// A log refused shows no result of an earlier one: every result is cleared or greyed, and the
// cell the message names is marked in the grid, the link under it taking the focus there.
TEST_F(FillPageTest, ARefusedLogShowsNoOldResult) {
  const struct {
    const char* name;
    QString typed;
    int row, column;
    const char* message;
  } cases[] = {
      {"not a number", "abc", 3, FillLogModel::volume, "Row 4, column \"volume\""},
      {"a level above the tank", "9", 11, FillLogModel::level, "Row 12: the level 9.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_page()->open_fill(std::nullopt);
    paste(measured_fill());
    wait_for_fit();
    ASSERT_TRUE(find("BtnCopyFitted")->isEnabled());
    paste(c.typed, c.row, c.column);
    wait_for_fit();
    EXPECT_THAT(text("TextLogState").toStdString(), HasSubstr(c.message))
        << text("TextFitState").toStdString();
    for (const char* command : {"BtnReportFill", "BtnCopyFitted", "BtnSaveFitted"})
      EXPECT_FALSE(find(command)->isEnabled()) << command;
    EXPECT_EQ(find<QTableWidget>("GridParameters")->rowCount(), 0);
    EXPECT_TRUE(text("TextResiduals").isEmpty());
    EXPECT_TRUE(find<PlotView>("ChartResiduals")->series().isEmpty());
    EXPECT_EQ(find<QTableView>("GridFitted")->model()->rowCount(), 0);
    EXPECT_TRUE(text("TextFittedZeroSpan").isEmpty());
    const QModelIndex named = log()->index(c.row, c.column);
    EXPECT_TRUE(named.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(log()->index(c.row - 1, c.column).data(Qt::BackgroundRole).isValid());
    log_grid()->setCurrentIndex(log()->index(0, 0));
    Q_EMIT find<QLabel>("TextLogState")->linkActivated(QStringLiteral("cell"));
    EXPECT_EQ(log_grid()->currentIndex(), named);
  }
}

// The level noise is typed in millimetres, as its label says; a number beyond any instrument's
// noise is refused, not taken as metres. The residual chart shades the band the level noise
// gives: for the monotone fit the noise itself; for the geometry fit, whose table has an
// uncertainty, 2u of the level either side, u being the noise where the residuals spread less.
// Only the geometry fit's table has a column of U.
TEST_F(FillPageTest, TheLevelNoiseIsTypedInMillimetres) {
  EXPECT_EQ(text("LbLevelNoise"), "Level &noise (mm):");
  paste(measured_fill());
  QTest::keyClicks(find("EdLevelNoise"), "4");
  const struct {
    const char* fit;
    double band;
    QString name;
    int columns;
  } cases[] = {
      {"geometry", fill::coverage_factor * 4, QStringLiteral("\u00b12u of the level"), 6},
      {"monotone", 4, QStringLiteral("level noise"), 5},
  };
  auto* fit = find<QComboBox>("FitChoice");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fit);
    if (fit->currentData() != c.fit) QTest::keyClick(fit, Qt::Key_Down);
    ASSERT_EQ(fit->currentData(), c.fit);
    wait_for_fit();
    const PlotSeries& band = find<PlotView>("ChartResiduals")->series().at(0);
    EXPECT_EQ(band.name, c.name);
    ASSERT_FALSE(band.points.isEmpty());
    EXPECT_DOUBLE_EQ(band.points.front().y(), -c.band);
    EXPECT_EQ(find<QTableView>("GridFitted")->model()->columnCount(), c.columns);
  }
  QTest::keyClicks(find("EdLevelNoise"), "000");
  wait_for_fit();
  EXPECT_THAT(text("TextSettingsState").toStdString(),
              HasSubstr("The level noise of 4000.0 mm is more than 100.0 mm"));
  EXPECT_TRUE(find<PlotView>("ChartResiduals")->series().isEmpty());
  find<QLineEdit>("EdLevelNoise")->clear();
  QTest::keyClicks(find("EdLevelNoise"), "-5");
  wait_for_fit();
  EXPECT_EQ(text("TextSettingsState"), "The level noise of -5 mm must be greater than 0.");
}

// The fill of measured_fill() logged twice, the second time as a run of its own counted from 0:
// Runs decides from the log that each run has its own heel and says so, and the parameters list
// the second run's; share-heel takes the one heel back.
TEST_F(FillPageTest, RunsCountedFromTheirOwnStartsHaveTheirOwnHeels) {
  QStringList rows = measured_fill().split('\n', Qt::SkipEmptyParts);
  QString log = rows.takeFirst() + QStringLiteral("\trun\n");
  for (const char* run : {"A", "B"})
    for (const QString& row : rows) log += row + '\t' + QLatin1String(run) + '\n';
  paste(log);
  wait_for_fit();
  auto* runs = find<QComboBox>("RunsChoice");
  EXPECT_EQ(runs->currentData(), "auto");
  EXPECT_EQ(runs->toolTip(),
            QString::fromLatin1(fill::setting_description(fill::FillSetting::runs).help));
  const auto parameter_labels = [this] {
    const auto* parameters = find<QTableWidget>("GridParameters");
    QStringList labels;
    for (int row = 0; row < parameters->rowCount(); ++row)
      labels << parameters->item(row, 0)->text();
    return labels;
  };
  const QStringList labels = parameter_labels();
  ASSERT_EQ(labels.size(), 3) << labels.join(", ").toStdString();
  EXPECT_TRUE(labels[2].startsWith(QStringLiteral("Liquid before run 2's first batch (")));
  EXPECT_THAT(text("TextResiduals").toStdString(),
              HasSubstr("a heel is fitted for each of the 2 runs."));
  runs->setFocus();
  QTest::keyClick(runs, Qt::Key_Down);
  ASSERT_EQ(runs->currentData(), "share-heel");
  wait_for_fit();
  EXPECT_EQ(parameter_labels().size(), 2);
  EXPECT_THAT(text("TextResiduals").toStdString(), Not(HasSubstr("heel is fitted")));
}

// The grid's rows are inserted, deleted and duplicated and a column filled down as in a
// spreadsheet, from the keys and from the Edit menu, each one edit that undo takes back.
TEST_F(FillPageTest, RowActionsWorkAsInASpreadsheet) {
  paste("0.5\t1\n0.7\t2\n0.9\t3");
  const QStringList start = levels_and_volumes();
  const auto select_rows = [this](int first, int last) {
    log_grid()->setCurrentIndex(log()->index(first, FillLogModel::level));
    log_grid()->selectionModel()->select(
        QItemSelection(log()->index(first, 0), log()->index(last, FillLogModel::count - 1)),
        QItemSelectionModel::ClearAndSelect);
  };
  const struct {
    const char* name;
    std::function<void()> act;
    QStringList rows;
  } cases[] = {
      {"insert above",
       [&] {
         select_rows(1, 1);
         key(Qt::Key_Plus, Qt::ControlModifier);
       },
       {"0.5 1", " ", "0.7 2", "0.9 3"}},
      {"delete two",
       [&] {
         select_rows(0, 1);
         key(Qt::Key_Minus, Qt::ControlModifier);
       },
       {"0.9 3"}},
      {"duplicate two",
       [&] {
         select_rows(0, 1);
         key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
       },
       {"0.5 1", "0.7 2", "0.5 1", "0.7 2", "0.9 3"}},
      {"fill down the volume",
       [&] {
         log_grid()->selectionModel()->select(QItemSelection(log()->index(0, FillLogModel::volume),
                                                             log()->index(2, FillLogModel::volume)),
                                              QItemSelectionModel::ClearAndSelect);
         key(Qt::Key_D, Qt::ControlModifier);
       },
       {"0.5 1", "0.7 1", "0.9 1"}},
      {"delete from the Edit menu",
       [&] {
         select_rows(2, 2);
         const auto* edit = form.findChild<QMenu*>(QStringLiteral("Edit1"));
         ASSERT_TRUE(edit->menuAction()->isVisible());
         for (QAction* action : edit->actions())
           if (action->text() == "De&lete rows") action->trigger();
       },
       {"0.5 1", "0.7 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_grid()->setFocus();
    c.act();
    EXPECT_EQ(levels_and_volumes(), c.rows);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(levels_and_volumes(), start);
  }
  // The Edit menu names what undo takes back, and stands on the menu bar with the page only.
  paste("0.6", 0);
  const auto* edit = form.findChild<QMenu*>(QStringLiteral("Edit1"));
  EXPECT_EQ(edit->actions().at(0)->text(), "&Undo Paste");
  click_tab("TabSheetInput");
  EXPECT_FALSE(edit->menuAction()->isVisible());
}

// Tab walks a row's cells, passing over the predicted level and stopping at the row's end, where
// it leaves the grid; it leaves the fit's figures at once.
TEST_F(FillPageTest, TabMovesAcrossARowAndOnOut) {
  paste(measured_fill());
  wait_for_fit();
  log_grid()->setFocus();
  log_grid()->setCurrentIndex(log()->index(2, FillLogModel::level));
  QTest::keyClick(log_grid(), Qt::Key_Tab);
  EXPECT_EQ(log_grid()->currentIndex(), log()->index(2, FillLogModel::volume));
  QTest::keyClick(log_grid(), Qt::Key_Backtab);
  EXPECT_EQ(log_grid()->currentIndex(), log()->index(2, FillLogModel::level));
  log_grid()->setCurrentIndex(log()->index(2, FillLogModel::run));
  QTest::keyClick(log_grid(), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), log_grid());
  EXPECT_EQ(log_grid()->currentIndex().row(), 2);

  auto* parameters = find<QTableWidget>("GridParameters");
  parameters->setFocus();
  QTest::keyClick(parameters, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), parameters);
}

class FillFiles : public FillPageTest {
 protected:
  QString path(const char* name) { return folder.filePath(QString::fromLatin1(name)); }
  void trigger(const char* action) {
    form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
  }
  QTemporaryDir folder;
};

// The log and the settings go into the tank file and come back from it, as typed.
TEST_F(FillFiles, TheLogAndItsSettingsComeBackFromTheTankFile) {
  paste(measured_fill());
  QTest::keyClicks(find("EdLevelNoise"), "4");  // millimetres, kept in the size unit
  auto* runs = find<QComboBox>("RunsChoice");
  QTest::keyClick(runs, Qt::Key_End);
  ASSERT_EQ(runs->currentData(), "own-heel");
  dialogs.file_path = path("fill.fillmap");
  trigger("SaveTank1");
  QFile saved(path("fill.fillmap"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("\"0.004\""));
  const QStringList rows = levels_and_volumes();
  EXPECT_FALSE(fill_page()->unsaved());

  fill_page()->open_fill(std::nullopt);
  trigger("OpenTank1");
  EXPECT_EQ(levels_and_volumes(), rows);
  EXPECT_EQ(find<QLineEdit>("EdLevelNoise")->text(), "4");
  EXPECT_EQ(runs->currentData(), "own-heel");
  EXPECT_FALSE(fill_page()->unsaved());
  EXPECT_THAT(dialogs.log, ElementsAre("ask save Save tank", "ask open Open tank"));
}

// The unsaved state follows the undo stack: edits undone back to the saved log, or a setting typed
// back as it was, leave nothing to ask about. The window's title names the tank file open and
// marks its unsaved changes; with none open it is the window's own name.
TEST_F(FillFiles, UnsavedFollowsTheUndoStackAndTheTitleMarksIt) {
  EXPECT_EQ(form.windowTitle(), "FILLMAP");
  paste(measured_fill());
  dialogs.file_path = path("fill.fillmap");
  trigger("SaveTank1");
  EXPECT_EQ(form.windowTitle(), QStringLiteral("fill.fillmap[*] \u2014 FILLMAP"));
  EXPECT_FALSE(form.isWindowModified());

  paste("0.5\t0", 2);
  EXPECT_TRUE(fill_page()->unsaved());
  EXPECT_TRUE(form.isWindowModified());
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(fill_page()->unsaved());
  EXPECT_FALSE(form.isWindowModified());

  QTest::keyClicks(find("EdMeterFactor"), "1.01");
  EXPECT_TRUE(form.isWindowModified());
  find<QLineEdit>("EdMeterFactor")->selectAll();
  QTest::keyClick(find("EdMeterFactor"), Qt::Key_Backspace);
  EXPECT_FALSE(fill_page()->unsaved());
  EXPECT_FALSE(form.isWindowModified());

  dialogs.log.clear();
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dialogs.log.empty());
}

// Importing a log over one shown asks first; Cancel keeps the log and opens no file.
TEST_F(FillFiles, ImportingOverALogAsksFirst) {
  click("BtnImportLog");
  EXPECT_THAT(dialogs.log, ElementsAre("ask open Import fill log"));  // nothing to replace
  paste(measured_fill());
  const QStringList rows = levels_and_volumes();
  dialogs.log.clear();
  dialogs.confirm_answer = false;
  click("BtnImportLog");
  EXPECT_THAT(dialogs.log, ElementsAre("confirm Replace the log shown with the imported one?"));
  EXPECT_EQ(levels_and_volumes(), rows);
}

// The calibration's details go into the tank file exactly as typed and come back from it;
// typing one is an edit of the fill, but no reason to fit again. The report's PDF file is
// offered under the tank's identifier, else under the tank file's name, else as "tank".
TEST_F(FillFiles, TheDetailsComeBackFromTheTankFileAndNameTheReport) {
  paste(measured_fill());
  wait_for_fit();
  const auto report_name = [&] {
    click("BtnReportFill");
    return dialogs.preview_name;
  };
  EXPECT_EQ(report_name(), "tank");
  dialogs.file_path = path("fill.fillmap");
  trigger("SaveTank1");
  EXPECT_EQ(report_name(), "fill");

  click("BtnDetails");
  QTest::keyClicks(find("EdDetail_tank"), " T-101/A ");
  QTest::keyClicks(find("EdDetail_operator"), "J. \"Jo\" Smith");
  EXPECT_TRUE(fill_page()->unsaved());
  EXPECT_FALSE(fill_page()->updating());
  EXPECT_EQ(report_name(), "T-101-A");
  trigger("SaveTank1");
  QFile saved(path("fill.fillmap"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::optional<FillTexts> fill = read_tank_file(saved.readAll().toStdString()).fill;
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->details,
            (fill::DetailTexts{{"tank", " T-101/A "}, {"operator", "J. \"Jo\" Smith"}}));

  fill_page()->open_fill(std::nullopt);
  EXPECT_EQ(find<QLineEdit>("EdDetail_tank")->text(), "");
  trigger("OpenTank1");
  EXPECT_EQ(find<QLineEdit>("EdDetail_tank")->text(), " T-101/A ");
  EXPECT_EQ(find<QLineEdit>("EdDetail_operator")->text(), "J. \"Jo\" Smith");
  EXPECT_FALSE(fill_page()->unsaved());
}

// Closing the window or opening another tank with an edited log asks first; each answer does
// what it says.
TEST_F(FillFiles, AnEditedLogIsAskedAboutBeforeItIsLost) {
  const struct {
    Dialogs::SaveAnswer answer;
    bool closed;
    bool saved;
  } cases[] = {{Dialogs::SaveAnswer::save, true, true},
               {Dialogs::SaveAnswer::discard, true, false},
               {Dialogs::SaveAnswer::cancel, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    QFile::remove(path("fill.fillmap"));
    form.show();
    fill_page()->open_fill(std::nullopt);
    EXPECT_TRUE(form.close());  // nothing to ask about
    form.show();
    paste("0.5\t0");
    dialogs.log.clear();
    dialogs.save_answer = c.answer;
    dialogs.file_path = path("fill.fillmap");
    EXPECT_EQ(form.close(), c.closed);
    EXPECT_EQ(dialogs.log.front(), "ask changes Save the changes to the fill log?");
    EXPECT_EQ(QFile::exists(path("fill.fillmap")), c.saved);
  }
  form.show();
  dialogs.log.clear();
  trigger("OpenTank1");
  EXPECT_THAT(dialogs.log,
              ElementsAre("ask open Open tank", "ask changes Save the changes to the fill log?"));
}

// Every way into the fill keeps a record of floating-point faults of its own: a fault the window
// or an earlier fit left pending, on the window's thread or on the fit's, is never the fill's.
TEST_F(FillFiles, NoFaultLeftPendingElsewhereReachesTheFill) {
  const QString tank = path("fill.fillmap");
  QFile file(tank);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::string csv = QString(measured_fill()).replace('\t', ',').toStdString();
  file.write(QByteArray::fromStdString(
      tank_file_contents({cylinder(), fill::fill_file_texts(fill::read_fill_log_csv(csv), {})})));
  file.close();
  // One worker, on which a fault is left, so that the next fit runs where it was left.
  QThreadPool* workers = QThreadPool::globalInstance();
  const int threads = workers->maxThreadCount();
  workers->setMaxThreadCount(1);
  const ScopeExit restore([&] { workers->setMaxThreadCount(threads); });
  const auto leave_faults = [&] {
    QtConcurrent::run([] { std::feraiseexcept(FE_INVALID | FE_DIVBYZERO); }).waitForFinished();
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO);
  };
  const auto type = [&](const char* field, const char* typed) {
    find<QLineEdit>(field)->clear();
    QTest::keyClicks(find(field), QString::fromLatin1(typed));
  };
  const struct {
    const char* name;
    std::function<void()> entry;
  } entries[] = {
      {"open with a fill",
       [&] {
         form.open_tank(tank);
         leave_faults();
         click_tab("TabSheetFill");
       }},
      {"exclude",
       [&] {
         log()->setData(log()->index(4, FillLogModel::exclude), Qt::Checked, Qt::CheckStateRole);
       }},
      {"include again",
       [&] {
         log()->setData(log()->index(4, FillLogModel::exclude), Qt::Unchecked, Qt::CheckStateRole);
       }},
      {"plan",
       [&] {
         click("BtnPlanFill");
         form.findChild<QDialog*>(QStringLiteral("PlanFill"))->close();
       }},
      {"level noise", [&] { type("EdLevelNoise", "4"); }},
      {"meter factor", [&] { type("EdMeterFactor", "1.001"); }},
      {"reference temperature", [&] { type("EdReferenceTemperature", "20"); }},
      {"liquid", [&] { type("EdLiquid", "none"); }},
      {"shell expansion", [&] { type("EdShellExpansion", "11e-6"); }},
      {"meter uncertainty", [&] { type("EdMeterUncertainty", "0.5"); }},
      {"free the diameter", [&] { click("Free_diameter"); }},
      {"points",
       [&] {
         auto* points = find<QComboBox>("FittedPointsChoice");
         QTest::keyClick(points, points->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
       }},
      {"report", [&] { click("BtnReportFill"); }},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    leave_faults();
    e.entry();
    wait_for_fit();
    EXPECT_THAT(text("TextFitState").toStdString(), HasSubstr("Fit to the measured fill"));
    EXPECT_TRUE(find("BtnReportFill")->isEnabled());
    for (const QString& said : accessible_texts(&form))
      EXPECT_FALSE(said.contains(QStringLiteral("Invalid"))) << said.toStdString();
    for (const std::string& said : dialogs.log) EXPECT_THAT(said, Not(HasSubstr("Invalid")));
  }
}

// A row typed or pasted below the last takes the run and the temperatures of the row above where
// the edit gives none, in the one edit that adds it; the rows already there, and the empty cells
// a paste gives, are left as they are. A batch the wrong way typed below a run is refused as the
// run's, at once.
TEST_F(FillPageTest, ARowAddedBelowTakesTheRunAndTemperaturesOfTheRowAbove) {
  paste(
      "level\tadded\ttemperature\ttank_temperature\trun\n"
      "0.5\t0\t19\t14\tA\n0.6\t100\t\t\t\n0.7\t100\t20\t15\tA\n");
  const auto type = [this](int row, int column, const char* text) {
    const QModelIndex at = log()->index(row, column);
    log_grid()->setFocus();
    log_grid()->setCurrentIndex(at);
    QTest::keyClick(log_grid(), text[0]);  // starts the cell's editor, which takes the rest
    QWidget* editor = log_grid()->indexWidget(at);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QString::fromLatin1(text + 1));
    QTest::keyClick(editor, Qt::Key_Return);  // commits when the events are next processed
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log_grid()->indexWidget(at); }));
  };
  const auto proposed = [this](int row) {
    return QStringList{cell(row, FillLogModel::temperature),
                       cell(row, FillLogModel::tank_temperature), cell(row, FillLogModel::run)};
  };
  const QStringList as_above{"20", "15", "A"};

  type(3, FillLogModel::level, "0.8");
  type(3, FillLogModel::volume, "-50");
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "0.6 100", "0.7 100", "0.8 -50"}));
  EXPECT_EQ(proposed(3), as_above);
  EXPECT_EQ(proposed(1), QStringList({"", "", ""}));
  wait_for_fit();
  EXPECT_THAT(find<QLabel>("TextLogState")->text().toStdString(),
              HasSubstr("Row 4: the level goes up while the volume goes down."));

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "0.6 100", "0.7 100", "0.8 "}));
  EXPECT_EQ(proposed(3), as_above);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "0.6 100", "0.7 100"}));
  EXPECT_EQ(proposed(3), QStringList({"", "", ""}));

  // A pasted cell is kept, and each row pasted below takes the row above as the paste left it.
  paste("0.8\t50\t21\n0.9\t50", 2, FillLogModel::level);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "0.6 100", "0.8 50", "0.9 50"}));
  EXPECT_EQ(proposed(2), QStringList({"21", "15", "A"}));
  EXPECT_EQ(proposed(3), QStringList({"21", "15", "A"}));
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(levels_and_volumes(), QStringList({"0.5 0", "0.6 100", "0.7 100"}));
  EXPECT_EQ(proposed(3), QStringList({"", "", ""}));
}

// The page offers to free a dimension exactly where the fit frees it: each shape's own, and the
// cone only under an upright cylinder that stands on one.
TEST_F(FillPageTest, OffersToFreeTheDimensionsTheFitFrees) {
  using enum fill::Dimension;
  const struct {
    const char* name;
    int shape;
    const char* cone;
    std::vector<fill::Dimension> free;
  } cases[] = {
      {"sphere", shape_spherical, "0", {diameter}},
      {"upright cylinder on a cone", 1, "1", {diameter, length, cone}},
      {"upright cylinder without a cone", 1, "0", {diameter, length}},
      {"flat ends", shape_flat_ends, "0", {diameter, length, angle}},
      {"shallow ends", 3, "0", {diameter, length, angle}},
      {"deep ends", 4, "0", {diameter, length, angle}},
      {"hemispherical ends", 5, "0", {diameter, length, angle}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TankTexts typed = cylinder();
    typed.shape = c.shape;
    typed.fields[ParameterField::length_con] = c.cone;
    const Calculation nominal = fillmap::calculate(typed);
    ASSERT_TRUE(nominal.passed());
    fill_page()->show_tank(nominal, std::nullopt, QStringLiteral("tank"));
    const analysis::TrueTank tank = analysis::true_tank(nominal, std::nullopt);
    std::vector<fill::Reading> readings;
    for (const fill::PlannedStep& step : fill::plan_fill(tank, 8))
      readings.push_back({step.level, step.volume, false, ""});
    for (const Choice<fill::Dimension>& dimension : fill::dimension_choices) {
      SCOPED_TRACE(dimension.word);
      const bool offered =
          find<QCheckBox>(("Free_" + std::string(dimension.word)).c_str())->isEnabled();
      EXPECT_EQ(offered, std::ranges::count(c.free, dimension.value) == 1);
      std::string refusal;
      try {
        fill::fit_fill(tank, readings, {fill::FitMode::geometry, {dimension.value}, 0.005});
      } catch (const fill::FitError& fault) {
        refusal = fault.what();
      }
      EXPECT_EQ(refusal.find(" has no ") == std::string::npos, offered) << refusal;
    }
  }
}

}  // namespace
}  // namespace fillmap::testing

namespace fillmap::testing {
namespace {

// With the keys alone: Tab reaches every control of the page, the log's grid, the Free boxes,
// "Corrections", "Uncertainty" and the calibration's details included, on either results' tab: no
// grid keeps it.
TEST_F(FillPageTest, TabReachesEveryControlOfThePage) {
  paste(measured_fill());
  wait_for_fit();
  for (const char* panel : {"BtnCorrections", "BtnUncertainty", "BtnDetails"}) click(panel);
  for (const int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    find<QTabWidget>("TabsFillResults")->setCurrentIndex(tab);
    QApplication::processEvents();
    QSet<QWidget*> wanted;
    for (QWidget* control : fill_page()->findChildren<QWidget*>())
      if ((qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
           qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractItemView*>(control)) &&
          control->isVisible() && control->isEnabled() && control->focusPolicy() & Qt::TabFocus &&
          !qobject_cast<QTabBar*>(control->parentWidget()))
        wanted.insert(control);
    find("BtnPlanFill")->setFocus();
    for (int key = 0; key < 100 && !wanted.isEmpty(); ++key) {
      QWidget* at = QApplication::focusWidget();
      ASSERT_NE(at, nullptr);
      wanted.remove(at);
      QTest::keyClick(at, Qt::Key_Tab);
    }
    QStringList missed;
    for (QWidget* control : wanted) missed << control->objectName();
    EXPECT_TRUE(missed.isEmpty()) << missed.join(", ").toStdString();
  }
}

}  // namespace
}  // namespace fillmap::testing
