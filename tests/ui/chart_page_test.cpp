// The Chart page: it calculates when the user chooses it, exactly as the Output page does, draws
// the numbers the analysis gives, and shows another table only when asked for one.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <utility>

#include "analysis/chart_content.h"
#include "calibration/calibration.h"
#include "platform/conversions.h"
#include "platform/scope_exit.h"
#include "widgets/plot_view.h"
#include "window_fixture.h"

namespace fillmap::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class ChartPage : public WindowTest {
 protected:
  const QList<PlotSeries>& series(const char* chart) { return find<PlotView>(chart)->series(); }
  // A cylinder with hemispherical ends inclined by 30 degrees, as the user types it, on the Chart
  // page laid out.
  void show_inclined_tank() {
    click_tab("TabSheetInput");
    choose("ShapeHemisphericalEnds");
    enter("Ed_diameter", "2");
    enter("Ed_length_cyl", "10");
    enter("Ed_angle", "30");
    click_tab("TabSheetChart");
    QApplication::processEvents();
  }
  // The same tank through the core alone.
  static analysis::ChartContent inclined_tank_content() {
    TankTexts typed;
    typed.shape = shape_hemispherical_ends;
    typed.fields[ParameterField::diameter] = "2";
    typed.fields[ParameterField::length_cyl] = "10";
    typed.fields[ParameterField::angle] = "30";
    const Calculation table = fillmap::calculate(typed);
    EXPECT_TRUE(table.passed());
    return analysis::chart_content(table, std::nullopt, {});
  }
};

using Points = std::vector<std::pair<double, double>>;

Points points(const PlotSeries& series) {
  Points points;
  for (const QPointF& point : series.points) points.emplace_back(point.x(), point.y());
  return points;
}

Points points(const std::vector<analysis::Point>& series) {
  Points points;
  for (const analysis::Point& point : series) points.emplace_back(point.input, point.value);
  return points;
}

TEST_F(ChartPage, CalculatesWhenTheUserChoosesItAndNotWhenTheProgramShowsIt) {
  pages()->setCurrentWidget(page("TabSheetChart"));
  EXPECT_EQ(text("TextZero"), " Zero  = ?");
  EXPECT_THAT(series("ChartOutput"), IsEmpty());

  pages()->setCurrentWidget(page("TabSheetInput"));
  click_tab("TabSheetChart");
  EXPECT_EQ(page(), page("TabSheetChart"));
  EXPECT_EQ(text("TextSpan"), " Span = 523.599");
  EXPECT_EQ(grid()->rowCount(), 17);
  EXPECT_EQ(series("ChartOutput").size(), 3);
  EXPECT_THAT(dialogs.log, IsEmpty());
}

TEST_F(ChartPage, ChartsWriteTheirTicksWithTheWindowsDecimalSeparator) {
  const ScopeExit restore([saved = format_settings()] { format_settings() = saved; });
  format_settings().decimal_separator = ',';
  pages()->setCurrentWidget(page("TabSheetChart"));
  for (const char* chart : {"ChartOutput", "ChartError"})
    EXPECT_EQ(find<PlotView>(chart)->decimalPoint(), u',') << chart;
}

TEST_F(ChartPage, AFailingValueIsReportedAsOnTheOutputPage) {
  for (const char* tab : {"TabSheetOutput", "TabSheetChart"}) {
    SCOPED_TRACE(tab);
    click_tab("TabSheetInput");
    enter("Ed_diameter", "0");
    dialogs.log.clear();
    click_tab(tab);
    EXPECT_THAT(dialogs.log, ElementsAre("beep", "box Invalid diameter (d) !"));
    EXPECT_EQ(page(), page("TabSheetInput"));
  }
}

// Heights the instrument's single precision cannot tell apart: the Output page refuses the table
// with one box; the Chart page, the way out the box names, says why and shows the table of true
// volumes.
TEST_F(ChartPage, ATableTheModelCannotResolveIsRefusedButTheChartPageShowsTheTank) {
  click_tab("TabSheetInput");
  enter("Ed_points", "3");
  enter("Ed_diameter", "2");
  enter("Ed_min_signal", "1.0000001");
  enter("Ed_max_signal", "1.0000003");
  dialogs.log.clear();
  click_tab("TabSheetOutput");
  ASSERT_THAT(dialogs.log, ElementsAre("beep", StartsWith("box Heights (h1) and (h2) are too")));
  EXPECT_EQ(page(), page("TabSheetInput"));

  dialogs.log.clear();
  click_tab("TabSheetChart");
  EXPECT_THAT(dialogs.log, IsEmpty());
  EXPECT_EQ(page(), page("TabSheetChart"));
  EXPECT_TRUE(text("TextZeroSpan").contains("too close together"));
  ASSERT_TRUE(find("PanelOther")->isVisible());
  const auto* other = find<QTableView>("GridOther")->model();
  EXPECT_EQ(other->data(other->index(1, 2)).toString().trimmed(), "0.250");
}

// "Save chart as…" asks where and writes the chart there: a PNG picture of the chart's size, or
// an SVG drawing; no name, no file.
TEST_F(ChartPage, AChartIsSavedAsAPictureOrADrawing) {
  click_tab("TabSheetChart");
  auto* chart = find<PlotView>("ChartOutput");
  const QTemporaryDir folder;
  for (const char* name : {"chart.png", "chart.svg"}) {
    SCOPED_TRACE(name);
    dialogs.log.clear();
    dialogs.file_path = folder.filePath(QString::fromLatin1(name));
    Q_EMIT chart->saveRequested();
    EXPECT_THAT(dialogs.log, ElementsAre("ask save Save chart as"));
    QFile file(dialogs.file_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    if (dialogs.file_path.endsWith(".svg"))
      EXPECT_TRUE(contents.contains("<svg"));
    else
      EXPECT_EQ(QImage::fromData(contents, "PNG").size(), chart->size());
  }
  dialogs.file_path.clear();
  Q_EMIT chart->saveRequested();
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// The charts take the desktop's colours, also when they change while the page shows.
TEST_F(ChartPage, ChartsAreDrawnInThePagesColours) {
  click_tab("TabSheetChart");
  QWidget* chart_page = page("TabSheetChart");
  QPalette colours = chart_page->palette();
  colours.setColor(QPalette::Text, QColor(225, 225, 225));
  colours.setColor(QPalette::Highlight, QColor(70, 150, 230));
  chart_page->setPalette(colours);
  const auto& output = find<PlotView>("ChartOutput")->series();
  EXPECT_EQ(output.at(1).color, QColor(225, 225, 225));             // the instrument's lines
  EXPECT_EQ(output.at(0).color.rgb(), QColor(70, 150, 230).rgb());  // the true curve, pale
  EXPECT_EQ(find<PlotView>("ChartError")->series().at(0).color, QColor(70, 150, 230));
}

TEST_F(ChartPage, ChartsAndWordsHoldTheAnalysisNumbers) {
  show_inclined_tank();
  const analysis::ChartContent content = inclined_tank_content();
  const analysis::Check& check = content.check;

  const auto output = series("ChartOutput");
  ASSERT_EQ(output.size(), 3);
  EXPECT_EQ(points(output[0]), points(check.true_curve));
  EXPECT_EQ(points(output[1]), points(check.table_points));
  EXPECT_EQ(points(output[2]), points(check.table_points));
  const auto error = series("ChartError");
  ASSERT_EQ(error.size(), 2);
  EXPECT_EQ(points(error[0]), points(check.error_curve));
  EXPECT_THAT(points(error[1]), ElementsAre(std::pair(check.interpolation_error.at_input,
                                                      check.interpolation_error.error_pct)));

  EXPECT_EQ(
      text("TextZeroSpan"),
      QString("The table: Zero = 0.000, Span = 35.605\nThe true tank: Zero = %1, Span = %2")
          .arg(QString::fromStdString(check.true_zero), QString::fromStdString(check.true_span)));
  EXPECT_EQ(text("TextErrors"), QString::fromStdString(content.words.model_error + '\n' +
                                                       content.words.interpolation_error));
  EXPECT_EQ(text("TextAdvice").split('\n').size(), 3);
  // A screen reader hears each chart by what it shows, then its figures.
  for (const auto& [chart, name] : {std::pair{"ChartOutput", "Output against Input"},
                                    std::pair{"ChartError", "Instrument's error"}}) {
    EXPECT_EQ(find(chart)->accessibleName(), QString::fromUtf8(name)) << chart;
    EXPECT_FALSE(find(chart)->accessibleDescription().isEmpty()) << chart;
  }
}

// A calculation that fails after its parameters were read stays on the Chart page with the
// last tank's charts; a choice made then has no tank to check, and waits for the next calculation.
TEST_F(ChartPage, AChoiceMadeAfterAFailedCalculationWaitsForTheNextOne) {
  click_tab("TabSheetChart");
  const Points before = points(series("ChartOutput").at(1));
  click_tab("TabSheetInput");
  enter("Ed_diameter", "3.4E38");
  dialogs.log.clear();
  click_tab("TabSheetChart");
  ASSERT_THAT(dialogs.log, ElementsAre("exception Floating point overflow."));
  ASSERT_EQ(page(), page("TabSheetChart"));

  QTest::keyClick(find("PointsChoice"), Qt::Key_Down);
  EXPECT_FALSE(find("PanelOther")->isVisible());
  EXPECT_EQ(points(series("ChartOutput").at(1)), before);

  click_tab("TabSheetInput");
  enter("Ed_diameter", "10");
  click_tab("TabSheetChart");
  EXPECT_TRUE(find("PanelOther")->isVisible());
}

// At a table point's Input the Output chart's readout says the true Output, the table's Output and
// the error there, the error chart's the error, in the analysis' words; a readout the user moves
// on one chart shows on the other at the same Input, and leaves with it.
TEST_F(ChartPage, TheReadoutsSayWhatTheChartsHoldAtOneInput) {
  show_inclined_tank();
  const analysis::Check check = inclined_tank_content().check;
  auto* output = find<PlotView>("ChartOutput");
  auto* error = find<PlotView>("ChartError");
  const auto words = [](const analysis::Reading& reading) {
    QStringList lines;
    for (const std::string& line : analysis::readout_words(reading))
      lines << QString::fromStdString(line);
    return lines;
  };
  for (const std::size_t row : {1, 7}) {
    const analysis::Point& point = check.table_points.at(row);
    SCOPED_TRACE(point.input);
    const auto step = static_cast<std::size_t>(std::lround(point.input * 1000));
    ASSERT_NEAR(check.true_curve.at(step).input, point.input, 1e-12);
    const double true_output = check.true_curve.at(step).value;
    const double error_pct = check.error_curve.at(step).value;
    output->showReadout(point.input);
    error->showReadout(point.input);
    EXPECT_EQ(output->readoutText(), words({point.input, true_output, point.value, error_pct}));
    EXPECT_EQ(error->readoutText(), words({point.input, {}, {}, error_pct}));
  }

  output->hideReadout();
  error->hideReadout();
  output->setFocus();
  QTest::keyClick(output, Qt::Key_Home);
  EXPECT_EQ(error->readoutInput(), 0.0);
  error->setFocus();  // the Output chart's readout leaves with its focus
  EXPECT_FALSE(error->readoutInput());
  QTest::keyClick(error, Qt::Key_End);
  EXPECT_EQ(output->readoutInput(), 1.0);
  error->clearFocus();
  EXPECT_FALSE(output->readoutInput());
  EXPECT_FALSE(error->readoutInput());
}

TEST_F(ChartPage, AnotherTableIsShownBesideTheChartsAndCopiedAsTheToolPrintsIt) {
  click_tab("TabSheetChart");
  EXPECT_FALSE(find("PanelOther")->isVisible());
  EXPECT_FALSE(find("EndsChoice")->isEnabled());  // the sphere has no dished ends
  QTest::keyClick(find("VolumesChoice"), Qt::Key_Down);
  ASSERT_TRUE(find("PanelOther")->isVisible());
  // The Output page keeps the specified table.
  EXPECT_EQ(text("TextSpan"), " Span = 523.599");

  QApplication::clipboard()->clear();
  click("BtnCopyOther");
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C");
  tool.setProcessEnvironment(environment);
  tool.start(FILLMAP_TABLE_TOOL, {"--model", "exact", "--format", "csv"});
  ASSERT_TRUE(tool.waitForFinished());
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString::fromUtf8(tool.readAllStandardOutput()).replace(',', '\t'));

  QTest::keyClick(find("VolumesChoice"), Qt::Key_Up);
  EXPECT_FALSE(find("PanelOther")->isVisible());
}

// At the window's start size the other table shows every column whole beside the charts: no
// title or cell is cut short, and no column is pushed out of view.
TEST_F(ChartPage, TheOtherTableShowsEveryColumnWholeAtTheStartSize) {
  const struct {
    const char* name;
    const char* shape;
    std::vector<std::pair<const char*, const char*>> fields;
  } cases[] = {
      {"the start values", "ShapeSpherical", {}},
      {"an inclined tank",
       "ShapeHemisphericalEnds",
       {{"Ed_diameter", "2"}, {"Ed_length_cyl", "10"}, {"Ed_angle", "30"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    click_tab("TabSheetInput");
    choose(c.shape);
    for (const auto& [field, typed] : c.fields) enter(field, typed);
    click_tab("TabSheetChart");
    QTest::keyClick(find("VolumesChoice"), Qt::Key_Down);
    QApplication::processEvents();
    auto* grid = find<QTableView>("GridOther");
    const QAbstractItemView& cells = *grid;
    int columns_width = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
      SCOPED_TRACE(column);
      EXPECT_GE(grid->columnWidth(column), cells.sizeHintForColumn(column));
      EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column));
      columns_width += grid->columnWidth(column);
    }
    EXPECT_LE(columns_width, grid->viewport()->width());
  }
}

}  // namespace
}  // namespace fillmap::testing
