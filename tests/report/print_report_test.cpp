// "&Report": the captions it writes, when it opens the preview, and the preview itself.

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>

#include "platform/exceptions.h"
#include "platform/qt/report_preview.h"
#include "recording_dialogs.h"
#include "report_fixture.h"

namespace fillmap::testing {
namespace {

using PrintReportTest = ReportFixture;
using Caption = ReportLabel TCalibrationReport::*;

// The number at the end of an output-page caption such as " Span = 523.599".
QString caption_number(const std::vector<std::string>& log, const std::string& prefix) {
  for (const std::string& line : log)
    if (line.starts_with(prefix)) return QString::fromStdString(line).section(' ', -1);
  return {};
}

TEST_F(PrintReportTest, CaptionsRepeatTheTankStateInTheChosenUnits) {
  using enum ParameterField;
  const struct {
    const char* name;
    std::uint8_t shape;
    std::map<ParameterField, std::string> texts;
    const char* size_unit;
    const char* volume_unit;
    std::vector<std::pair<Caption, QString>> captions;
  } cases[] = {
      {"start values",
       shape_spherical,
       {},
       "meters",
       "m3",
       {{&TCalibrationReport::QRLbTankShape, "Spherical tank"},
        {&TCalibrationReport::QRLbDiameter, "Diameter (d) - 10.000 meters"},
        {&TCalibrationReport::QRLbLenCylinder, "Length of cylinder (L) - 0.000 meters"},
        {&TCalibrationReport::QRLbLenCone, "Length of cone (L1) - 0.000 meters"},
        {&TCalibrationReport::QRLbAngle, "Angle of inclination (x) - 0.000 degrees"},
        {&TCalibrationReport::QRLbMinSignal, "Height (h1) - 0.000 meters"},
        {&TCalibrationReport::QRLbMaxSignal, "Height (h2) - 10.000 meters"},
        {&TCalibrationReport::QRLbZero, "ZERO - 0.000 m3"},
        {&TCalibrationReport::QRLbSpan, "SPAN - 523.599 m3"},
        {&TCalibrationReport::QRLbHeight, "Height (meters)"},
        {&TCalibrationReport::QRLbVolume, "Volume (m3)"}}},
      {"feet and US gallons",
       shape_spherical,
       {{min_signal, "2"}},
       "feet",
       "US gal",
       {{&TCalibrationReport::QRLbDiameter, "Diameter (d) - 10.000 feet"},
        {&TCalibrationReport::QRLbMinSignal, "Height (h1) - 2.000 feet"},
        {&TCalibrationReport::QRLbMaxSignal, "Height (h2) - 10.000 feet"},
        {&TCalibrationReport::QRLbHeight, "Height (feet)"},
        {&TCalibrationReport::QRLbVolume, "Volume (US gal)"}}},
      {"inclined cylinder, the angle back in degrees",
       shape_hemispherical_ends,
       {{diameter, "2"}, {length_cyl, "10"}, {angle, "30"}},
       "meters",
       "liters",
       {{&TCalibrationReport::QRLbTankShape, "Cylindrical (hemispherical ends) tank"},
        {&TCalibrationReport::QRLbLenCylinder, "Length of cylinder (L) - 10.000 meters"},
        {&TCalibrationReport::QRLbAngle, "Angle of inclination (x) - 30.000 degrees"},
        {&TCalibrationReport::QRLbMaxSignal, "Height (h2) - 6.732 meters"}}},
      {"horizontal cylinder",
       shape_flat_ends,
       {{diameter, "2"}, {length_cyl, "10"}, {angle, "0"}},
       "meters",
       "m3",
       {{&TCalibrationReport::QRLbAngle, "Angle of inclination (x) - 0.000 degrees"}}},
      {"cone-bottomed tank",
       shape_conical,
       {{diameter, "2"}, {length_cyl, "3"}, {length_con, "1.5"}},
       "meters",
       "ft3",
       {{&TCalibrationReport::QRLbTankShape, "Conical tank"},
        {&TCalibrationReport::QRLbLenCone, "Length of cone (L1) - 1.500 meters"},
        {&TCalibrationReport::QRLbVolume, "Volume (ft3)"}}},
      {"a span of eight digits in the general form",
       shape_spherical,
       {{diameter, "30"}},
       "meters",
       "liters",
       {{&TCalibrationReport::QRLbSpan, "SPAN - 1.413717E7 liters"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tank = TankState{};
    tank.tank_shape = c.shape;
    view = RecordingView{};
    for (const auto& [field, text] : c.texts) view.texts[field] = text;
    view.size_text = c.size_unit;
    view.volume_text = c.volume_unit;
    calculate_report();

    for (const auto& [caption, text] : c.captions) EXPECT_EQ((report.*caption).caption, text);
    // ZERO and SPAN print the numbers of the output page, in the chosen volume unit.
    const QString unit = QString(" ") + c.volume_unit;
    EXPECT_EQ(report.QRLbZero.caption, "ZERO - " + caption_number(view.log, "zero") + unit);
    EXPECT_EQ(report.QRLbSpan.caption, "SPAN - " + caption_number(view.log, "span") + unit);
  }
}

// The Chart page's other table: true volumes on optimal Inputs for an inclined tank with
// DIN 28011 heads. The report says which table it is, and its ZERO and SPAN are the true tank's
// (as fillmap-table prints them for --model exact), not the instrument model's 0.000 and
// 32710.320 liters that the calculated tank state holds.
TEST_F(PrintReportTest, TheOtherTablesCaptionsNameItAndCarryItsOwnZeroAndSpan) {
  view.volume_text = "liters";
  calculate_other_report();

  EXPECT_EQ(report.QRLbTableTitle.caption,
            "Table from the exact geometry, optimal Inputs, ends DIN 28011");
  EXPECT_EQ(report.QRLbTankShape.caption, "Cylindrical (shallow ends) tank");
  EXPECT_EQ(report.QRLbDiameter.caption, "Diameter (d) - 2.000 meters");
  EXPECT_EQ(report.QRLbAngle.caption, "Angle of inclination (x) - 30.000 degrees");
  EXPECT_EQ(report.QRLbMaxSignal.caption, "Height (h2) - 6.732 meters");
  EXPECT_EQ(report.QRLbZero.caption, "ZERO - 1.046 liters");
  EXPECT_EQ(report.QRLbSpan.caption, "SPAN - 32997.290 liters");
  EXPECT_EQ(report.QRLbVolume.caption, "Volume (liters)");
}

TEST_F(PrintReportTest, PreviewOpensOnlyAfterACalculationThatPassed) {
  enum class Outcome { preview, nothing, conversion_error, arithmetic_error };
  const struct {
    const char* name;
    const char* diameter;
    Outcome outcome;
  } cases[] = {
      {"values pass", "10", Outcome::preview},
      {"a value fails its check", "0", Outcome::nothing},
      {"a text that is no number", "ten", Outcome::conversion_error},
      // Both volumes round to 0, and the table divides 0 by 0.
      {"an arithmetic fault in the table", "1E-30", Outcome::arithmetic_error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tank = TankState{};
    view.texts[ParameterField::diameter] = c.diameter;
    report.QRLbDiameter.caption = "before";
    int previews = 0;
    Outcome outcome = Outcome::nothing;
    try {
      print_report([&] { return calculate(view, table, tank); }, tank, report, window_texts(),
                   [&] { ++previews; });
      if (previews) outcome = Outcome::preview;
    } catch (const EConvertError&) {
      outcome = Outcome::conversion_error;
    } catch (const EMathError&) {
      outcome = Outcome::arithmetic_error;
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(previews, c.outcome == Outcome::preview ? 1 : 0);
    EXPECT_EQ(report.QRLbDiameter.caption,
              c.outcome == Outcome::preview ? "Diameter (d) - 10.000 meters" : "before");
  }
}

// The real preview window: its printer is set up for the report under the name it is given, and
// "Save as PDF..." offers that name and writes the page to the file the user names.
TEST_F(PrintReportTest, PreviewSavesThePageAsPdf) {
  calculate_report();
  const QString path = folder.filePath("saved.pdf");
  QString docName;
  int copies = 0;
  QPageLayout layout;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(window);
      if (!preview) continue;
      docName = preview->printer()->docName();
      copies = preview->printer()->copyCount();
      layout = preview->printer()->pageLayout();
      for (QAction* action : preview->findChildren<QAction*>())
        if (action->text() == "Save as PDF...") action->trigger();
      preview->close();
    }
  });
  RecordingDialogs answers;
  answers.pdf_path = path;
  set_dialogs(&answers);
  preview_report(report, nullptr, "T-101");
  set_dialogs(nullptr);

  EXPECT_EQ(docName, "T-101");
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(layout.isEquivalentTo(Report::page_layout()));
  EXPECT_EQ(read_pdf_text(path).find("Spherical tank").size(), 1u);
  EXPECT_EQ(answers.log, std::vector<std::string>{"ask pdf"});
  EXPECT_EQ(answers.offered_pdf_name, "T-101");
}

// A report whose detail band reads a field the store does not have: drawing it fails.
class UnprintableReport final : public Report {
 public:
  explicit UnprintableReport(TDataSet& table)
      : Report("UNPRINTABLE", table, {nullptr, nullptr, nullptr, &detail, nullptr}) {}

  ReportDBText value{"Nope", at_left(0, 5), QFont("Liberation Sans", 10)};
  const ReportBand detail{5, {&value}};
};

// The real preview window: what its drawing raises and a file that "Save as PDF..." cannot write
// reach the user through the dialogs, and the preview goes on.
TEST_F(PrintReportTest, WhatThePreviewMeetsReachesTheUser) {
  calculate_report();
  const UnprintableReport unprintable(table);
  const QString unwritable = folder.filePath("no such folder/report.pdf");
  const struct {
    const char* name;
    const Report& report;
    QString path;
    std::string expected;
  } cases[] = {
      {"a page that cannot be drawn", unprintable, "", "exception Field 'Nope' not found."},
      {"a file that cannot be written", report, unwritable,
       "warning Cannot write " + unwritable.toStdString() + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialogs answers;
    answers.pdf_path = c.path;
    set_dialogs(&answers);
    // Saves once, then closes the preview as soon as the user was told.
    QTimer user;
    int ticks = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeWindow());
      if (!preview) return;
      for (QAction* action : preview->findChildren<QAction*>())
        if (ticks == 0 && action->text() == "Save as PDF...") action->trigger();
      if (std::ranges::count(answers.log, c.expected) > 0 || ++ticks > 100) preview->close();
    });
    user.start(10);
    preview_report(c.report, nullptr, "T-101");
    set_dialogs(nullptr);
    EXPECT_THAT(answers.log, ::testing::Contains(c.expected));
  }
}

}  // namespace
}  // namespace fillmap::testing
