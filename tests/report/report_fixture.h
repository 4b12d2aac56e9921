#pragma once
// A calculation, its record store and the report over it, as the window holds them.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "analysis/chart_content.h"
#include "calibration/calibration.h"
#include "pdf_text.h"
#include "recording_view.h"
#include "report/print_report.h"
#include "store/my_dataset.h"

namespace fillmap::testing {

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  // The texts of the window's labels and lists, for the view's units and the current shape.
  ReportWindowTexts window_texts() const {
    return {shapes[tank.tank_shape].item,
            "Diameter (d)",
            "Length of cylinder (L)",
            "Length of cone (L1)",
            "Angle of inclination",
            "Height (h1)",
            "Height (h2)",
            QString::fromStdString(view.size_text),
            QString::fromStdString(view.volume_text)};
  }

  // What "&Report" does before its preview opens.
  void calculate_report() {
    ASSERT_TRUE(calculate(view, table, tank));
    report_captions(report, tank, window_texts());
  }

  // What the Chart page's "Report…" does for its table of true volumes on optimal Inputs of a
  // tank with DIN 28011 heads inclined by 30 degrees (d 2, L 10), in the view's units: the store
  // holds that table, and the report its captions.
  void calculate_other_report() {
    tank.tank_shape = shape_shallow_ends;
    view.texts[ParameterField::diameter] = "2";
    view.texts[ParameterField::length_cyl] = "10";
    view.texts[ParameterField::angle] = "30";
    const Choice<Ends>& ends = shallow_end_choices[1];
    const analysis::TableKind kind{Model::exact, Spacing::optimal};
    const Calculation specified = fillmap::calculate(
        {tank.tank_shape, view.texts, view.size_text, view.volume_text, ends.word});
    ASSERT_TRUE(specified.passed());
    const analysis::ChartContent content = analysis::chart_content(specified, ends.value, kind);
    fill_store(table, content.other.rows);
    report_captions(report, report_figures(content.other), window_texts(),
                    analysis::other_table_title(kind, ends.label));
  }

  PdfText print() {
    const QString path = folder.filePath("report.pdf");
    EXPECT_TRUE(report.write_pdf(path, printed_at));
    return read_pdf_text(path);
  }

  QTemporaryDir folder;
  // 10 o'clock reads alike on a 12-hour and a 24-hour clock.
  const QDateTime printed_at{QDate(2024, 3, 7), QTime(10, 5, 9)};
  RecordingView view;
  TankState tank;
  TMyDataSet table;
  TCalibrationReport report{table};
};

}  // namespace fillmap::testing
