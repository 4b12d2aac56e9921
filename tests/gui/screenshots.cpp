// Pictures of the window as a person sees it, for looking at the layout: writes PNGs of every
// page, the input page of each kind of shape, the output page after a calculation, the About
// box, the calibration report of the start values as PDF and PNG, the Chart page of the start
// values and of an inclined tank with hemispherical ends, the latter also with its charts' readout,
// zoomed, and with its table of true volumes, and an inclined tank with DIN 28011 heads with its
// table of true volumes on optimal Inputs and that table's report as PDF and PNG, the fill
// report of a synthetic fill as PDF and PNG, the fill's plan, and the Fill page during a fill and
// after its fit, also with the uncertainties' settings unfolded, into the folder given as the
// argument.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <cstdio>

#include "platform/qt/dialogs.h"
#include "report/fill_report.h"
#include "report/print_report.h"
#include "synthetic_fill_report.h"
#include "ui/about.h"
#include "ui/application.h"
#include "ui/fill_page.h"
#include "ui/fillmap0.h"
#include "widgets/plot_view.h"

namespace {

template <typename Widget>
Widget* child(QWidget* window, const char* name) {
  auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
  if (!found) qFatal("no component %s", name);
  return found;
}

// The real boxes, but a report's preview writes the report's files, NAME.pdf and NAME.png,
// instead of opening.
class ReportFiles final : public fillmap::SystemDialogs {
 public:
  ReportFiles(const QDir& folder, const char* name)
      : folder_(folder), name_(QString::fromLatin1(name)) {}
  void preview(const fillmap::Report& report, QWidget*, const QString&) override {
    fillmap::write_report_files(report, folder_.filePath(name_ + QStringLiteral(".pdf")),
                                folder_.filePath(name_ + QStringLiteral(".png")));
  }

 private:
  const QDir& folder_;
  const QString name_;
};

int take_pictures(const QDir& folder) {
  using namespace fillmap;
  if (!QTest::qWaitForWindowExposed(Form1)) qFatal("the main window was not shown");
  auto* pages = child<QTabWidget>(Form1, "PageControl1");
  const auto save = [&](QWidget* window, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!window->grab().save(path)) qFatal("cannot write %s", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
  };
  const auto show_page = [&](const char* page) {
    pages->setCurrentWidget(child<QWidget>(Form1, page));
  };
  const auto choose_shape = [&](const char* item) { child<QAbstractButton>(Form1, item)->click(); };
  // As the user chooses a page, so that the Chart page calculates.
  const auto click_tab = [&](const char* page) {
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(pages->indexOf(child<QWidget>(Form1, page))).center());
  };

  save(Form1, "initial_page");
  show_page("TabSheetInput");
  save(Form1, "input_sphere");
  choose_shape("ShapeConical");
  save(Form1, "input_cone");
  choose_shape("ShapeHemisphericalEnds");
  save(Form1, "input_cylinder");
  choose_shape("ShapeSpherical");
  child<QAbstractButton>(Form1, "BtnCalculate")->click();
  save(Form1, "output_page");
  show_page("TabSheetHelp");
  save(Form1, "help_page");
  AboutBox->show();
  if (!QTest::qWaitForWindowExposed(AboutBox)) qFatal("the About box was not shown");
  save(AboutBox, "about_box");
  // The report of the start values, written where the preview would open.
  const auto print = [&](const char* button, const char* name) {
    ReportFiles report_files(folder, name);
    set_dialogs(&report_files);
    child<QAbstractButton>(Form1, button)->click();
    set_dialogs(nullptr);
  };
  print("BtnReport", "report");

  click_tab("TabSheetChart");
  save(Form1, "chart_page");
  show_page("TabSheetInput");
  choose_shape("ShapeHemisphericalEnds");
  for (const auto& [field, text] : {std::pair{"Ed_diameter", "2"}, std::pair{"Ed_length_cyl", "10"},
                                    std::pair{"Ed_angle", "30"}})
    child<QLineEdit>(Form1, field)->setText(QString::fromLatin1(text));
  click_tab("TabSheetChart");
  save(Form1, "chart_inclined");
  // The same charts with the readout where the pointer rests on the Output chart, shown on both
  // at its Input, then both zoomed into the top of the level by a drag.
  auto* output = child<PlotView>(Form1, "ChartOutput");
  auto* error = child<PlotView>(Form1, "ChartError");
  const auto at = [](const PlotView* chart, double input, double up) {
    const QRect area = chart->plotArea();
    return QPoint(area.left() + qRound(input * area.width()),
                  area.bottom() - qRound(up * area.height()));
  };
  const auto hide_readouts = [&] {
    for (PlotView* chart : {output, error}) chart->hideReadout();
  };
  QTest::mouseMove(output, at(output, 0.3, 0.5));
  save(Form1, "chart_readout");
  for (const auto& [chart, up] : {std::pair{output, 0.75}, std::pair{error, 0.0}}) {
    QTest::mousePress(chart, Qt::LeftButton, {}, at(chart, 0.8, up));
    QTest::mouseMove(chart, at(chart, 0.9, 1));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, at(chart, 1, 1));
  }
  hide_readouts();
  save(Form1, "chart_zoomed");
  for (PlotView* chart : {output, error}) QTest::keyClick(chart, Qt::Key_Escape);
  hide_readouts();
  // The same page in a dark desktop's colours.
  const QPalette light = QApplication::palette();
  QPalette dark(QColor(45, 45, 48), QColor(30, 30, 32));
  dark.setColor(QPalette::Text, QColor(225, 225, 225));
  dark.setColor(QPalette::WindowText, QColor(225, 225, 225));
  dark.setColor(QPalette::ButtonText, QColor(225, 225, 225));
  dark.setColor(QPalette::Highlight, QColor(70, 150, 230));
  for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(130, 130, 132));
  QApplication::setPalette(dark);
  save(Form1, "chart_dark");
  QApplication::setPalette(light);
  // The same tank's table of true volumes beside the charts.
  QTest::keyClick(child<QComboBox>(Form1, "VolumesChoice"), Qt::Key_Down);
  save(Form1, "chart_true_volumes");

  // A tank with DIN 28011 heads, its table of true volumes on optimal Inputs with the side
  // scrolled down to the table's buttons, and that table's report.
  show_page("TabSheetInput");
  choose_shape("ShapeShallowEnds");
  child<QLineEdit>(Form1, "Ed_angle")->setText(QStringLiteral("30"));
  click_tab("TabSheetChart");
  for (const char* list : {"EndsChoice", "PointsChoice"})
    QTest::keyClick(child<QComboBox>(Form1, list), Qt::Key_Down);
  child<QScrollArea>(Form1, "ScrollSide")
      ->ensureWidgetVisible(child<QWidget>(Form1, "BtnReportOther"));
  save(Form1, "chart_optimal");
  print("BtnReportOther", "report_other");

  // Heights the instrument's single precision cannot tell apart: the Chart page says why its
  // table is refused and shows the table of true volumes.
  show_page("TabSheetInput");
  choose_shape("ShapeSpherical");
  for (const auto& [field, text] :
       {std::pair{"Ed_diameter", "2"}, std::pair{"Ed_min_signal", "1.0000001"},
        std::pair{"Ed_max_signal", "1.0000003"}})
    child<QLineEdit>(Form1, field)->setText(QString::fromLatin1(text));
  click_tab("TabSheetChart");
  child<QScrollArea>(Form1, "ScrollSide")
      ->ensureWidgetVisible(child<QWidget>(Form1, "TextZeroSpan"));
  save(Form1, "chart_unresolved");

  // The fill report of a synthetic fill of 30 readings.
  const Calculation nominal = testing::lying_cylinder();
  fillmap::write_report_files(*fill_report(testing::synthetic_fill_report(nominal, 30)),
                              folder.filePath(QStringLiteral("fill_report.pdf")),
                              folder.filePath(QStringLiteral("fill_report.png")));

  // A fill of a horizontal cylinder on the Fill page: planned, half of the levels read, then
  // all of them, the instrument's zero 8 mm above the bottom and one reading 40 mm off.
  show_page("TabSheetInput");
  choose_shape("ShapeFlatEnds");
  for (const auto& [field, text] : {std::pair{"Ed_diameter", "2"}, std::pair{"Ed_length_cyl", "6"}})
    child<QLineEdit>(Form1, field)->setText(QString::fromLatin1(text));
  click_tab("TabSheetFill");
  auto* fill = child<FillPage>(Form1, "TabSheetFill");
  child<QAbstractButton>(fill, "BtnPlanFill")->click();
  save(child<QDialog>(fill, "PlanFill"), "plan_fill");
  const auto* plan = child<QTableWidget>(fill, "PlanTable");
  QStringList levels;
  for (int row = 0; row < plan->rowCount(); ++row)
    levels << QString::number(
        plan->item(row, 1)->text().toDouble() - 0.008 + (row == 4 ? 0.04 : 0.002 * (row % 3 - 1)),
        'f', 3);
  child<QAbstractButton>(fill, "BtnUsePlan")->click();
  QAbstractItemModel* log = child<QTableView>(fill, "GridLog")->model();
  const auto read_levels = [&](int from, int to) {
    for (int row = from; row < to; ++row)
      log->setData(log->index(row, FillLogModel::level), levels[row]);
    if (!QTest::qWaitFor([fill] { return !fill->updating(); }, 60000)) qFatal("no fit shown");
  };
  read_levels(0, 6);
  save(Form1, "fill_during");
  // The reading off the fit left out, as its tint asks.
  log->setData(log->index(4, FillLogModel::exclude), Qt::Checked, Qt::CheckStateRole);
  read_levels(6, static_cast<int>(levels.size()));
  save(Form1, "fill_fitted");
  child<QTabWidget>(fill, "TabsFillResults")->setCurrentIndex(1);
  save(Form1, "fill_table");
  child<QAbstractButton>(fill, "BtnUncertainty")->click();
  save(Form1, "fill_uncertainty");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) qFatal("cannot make %s", argv[1]);
  return fillmap::run_program([&] { return take_pictures(folder); });
}
