// "&Report" on the real window: the report it previews carries the window's shape, label
// captions and units; a value that fails, or a text that is no number, previews nothing. The
// Chart page's "Report…" previews its other table the same way.

#include <QComboBox>
#include <QDateTime>
#include <QMenu>
#include <QTemporaryDir>

#include "../ui/window_fixture.h"
#include "calibration/table_description.h"
#include "pdf_text.h"
#include "report/calibration_report.h"

namespace fillmap::testing {
namespace {

using ReportButton = WindowTest;

TEST_F(ReportButton, PreviewsTheReportOfTheWindowsValues) {
  choose("ShapeConical");
  enter("Ed_diameter", "2");
  enter("Ed_length_cyl", "3");
  enter("Ed_length_con", "1.5");
  find<QComboBox>("SizeUnits")->setCurrentIndex(1);
  find<QComboBox>("VolumeUnits")->setCurrentIndex(2);
  click_tab("TabSheetOutput");
  click("BtnReport");

  ASSERT_EQ(dialogs.log, std::vector<std::string>{"preview"});
  const auto* previewed = dynamic_cast<const TCalibrationReport*>(dialogs.previewed);
  ASSERT_TRUE(previewed);
  EXPECT_EQ(dialogs.preview_parent, &form);
  const TCalibrationReport& report = *previewed;
  EXPECT_EQ(report.QRLbTankShape.caption, "Conical tank");
  EXPECT_EQ(report.QRLbDiameter.caption, "Diameter (d) - 2.000 feet");
  EXPECT_EQ(report.QRLbLenCylinder.caption, "Length of cylinder (L) - 3.000 feet");
  EXPECT_EQ(report.QRLbLenCone.caption, "Length of cone (L1) - 1.500 feet");
  EXPECT_EQ(report.QRLbAngle.caption, "Angle of inclination (x) - 0.000 degrees");
  EXPECT_EQ(report.QRLbMinSignal.caption, "Height (h1) - 0.000 feet");
  EXPECT_EQ(report.QRLbMaxSignal.caption, "Height (h2) - 4.500 feet");
  EXPECT_EQ(report.QRLbZero.caption, "ZERO - 0.000 US gal");
  EXPECT_EQ(report.QRLbSpan.caption, "SPAN - " + text("TextSpan").section(' ', -1) + " US gal");
  EXPECT_EQ(report.QRLbHeight.caption, "Height (feet)");
  EXPECT_EQ(report.QRLbVolume.caption, "Volume (US gal)");
}

TEST_F(ReportButton, PreviewsNothingAfterAValueFailsOrIsNoNumber) {
  const struct {
    const char* diameter;
    const char* message;
  } cases[] = {
      {"0", "box Invalid diameter (d) !"},
      {"ten", "exception 'ten' is not a valid floating point value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diameter);
    click_tab("TabSheetOutput");
    enter("Ed_diameter", c.diameter);
    dialogs.log.clear();
    click("BtnReport");
    EXPECT_THAT(dialogs.log, ::testing::Not(::testing::Contains("preview")));
    EXPECT_THAT(dialogs.log, ::testing::Contains(c.message));
    EXPECT_EQ(page(), page("TabSheetInput"));
    enter("Ed_diameter", "10");
  }
}

// The preview leaves the main window usable, but nothing may change the tank it shows: "&Report"
// opens no second preview, and the input page and the opening of tank files wait, so that neither
// a change of shape nor a calculation of other values changes the store under it. All works
// again once it is closed.
TEST_F(ReportButton, WhileThePreviewIsOpenTheTankItShowsCannotChange) {
  QTemporaryDir folder;
  const auto trigger = [this](QAction* action) { action->trigger(); };
  const auto action = [this](const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
  };
  const auto recent_tank = [this]() -> QAction* {
    for (QAction* item : find<QMenu>("File1")->actions())
      if (item->toolTip().endsWith(".fillmap")) return item;
    return nullptr;
  };
  click_tab("TabSheetOutput");
  dialogs.while_previewing = [&] {
    click("BtnReport");
    click_tab("TabSheetInput");
    choose("ShapeConical");
    EXPECT_EQ(form.tank().tank_shape, shape_spherical);
    EXPECT_EQ(grid()->rowCount(), 17);
    for (const char* name : {"Ed_diameter", "SizeUnits", "BtnCalculate"})
      EXPECT_FALSE(find(name)->isEnabled()) << name;
    // A tank saved now is listed, but neither it nor any other tank file opens.
    dialogs.file_path = folder.filePath("cone.fillmap");
    trigger(action("SaveTank1"));
    ASSERT_TRUE(recent_tank());
    trigger(recent_tank());
    trigger(action("OpenTank1"));
    EXPECT_EQ(grid()->rowCount(), 17);
  };
  click("BtnReport");
  EXPECT_EQ(dialogs.log, (std::vector<std::string>{"preview", "ask save Save tank"}));

  choose("ShapeConical");
  EXPECT_EQ(form.tank().tank_shape, shape_conical);
  EXPECT_TRUE(find("BtnReport")->isEnabled());
  EXPECT_TRUE(find("Ed_diameter")->isEnabled());
  trigger(recent_tank());
  EXPECT_EQ(form.tank().tank_shape, shape_spherical);
}

class OtherReportButton : public ReportButton {
 protected:
  // The Chart page's table of true volumes on optimal Inputs for an inclined tank with DIN 28011
  // heads.
  void show_other_table() {
    choose("ShapeShallowEnds");
    enter("Ed_diameter", "2");
    enter("Ed_length_cyl", "10");
    enter("Ed_angle", "30");
    click_tab("TabSheetChart");
    for (const char* list : {"EndsChoice", "VolumesChoice", "PointsChoice"})
      QTest::keyClick(find(list), Qt::Key_Down);
  }
  // The Inputs of the other table's grid, as printed.
  QStringList grid_inputs() {
    const QAbstractItemModel* rows = find<QAbstractItemView>("GridOther")->model();
    QStringList inputs;
    for (int row = 0; row < rows->rowCount(); ++row)
      inputs << rows->index(row, input_column).data().toString().trimmed();
    return inputs;
  }
};

// "Report…" beside the Chart page's other table previews that table: the rows of its grid, its
// own ZERO and SPAN, and a title line that says which table it is. The specified report, previewed
// after it, keeps its own figures and has no title line.
TEST_F(OtherReportButton, PreviewsTheTableTheChartPageShows) {
  show_other_table();
  EXPECT_EQ(text("TextOther"), "The other table: Zero = 0.001, Span = 32.997");
  // By its mnemonic, which nothing else on the page takes; the button shows itself pressed for
  // a moment first.
  QTest::keyClick(&form, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !dialogs.log.empty(); }));

  ASSERT_EQ(dialogs.log, std::vector<std::string>{"preview"});
  const auto* other = dynamic_cast<const TCalibrationReport*>(dialogs.previewed);
  ASSERT_TRUE(other);
  EXPECT_EQ(dialogs.preview_parent, &form);
  EXPECT_EQ(other->QRLbTableTitle.caption,
            "Table from the exact geometry, optimal Inputs, ends DIN 28011");
  EXPECT_EQ(other->QRLbTankShape.caption, "Cylindrical (shallow ends) tank");
  EXPECT_EQ(other->QRLbAngle.caption, "Angle of inclination (x) - 30.000 degrees");
  EXPECT_EQ(other->QRLbZero.caption, "ZERO - 0.001 m3");
  EXPECT_EQ(other->QRLbSpan.caption, "SPAN - 32.997 m3");
  // The Inputs printed in the report's Input column, whose right edge is 69.85 mm from the
  // page's left edge, are those of the grid: optimal, not the specified table's even steps.
  QTemporaryDir folder;
  const QString path = folder.filePath("other.pdf");
  ASSERT_TRUE(other->write_pdf(path, QDateTime::currentDateTime()));
  QStringList printed;
  for (const PdfWord& word : read_pdf_text(path).words)
    if (qAbs(word.box.right() - 69.85) < 0.5 && word.text != "(norm)") printed << word.text;
  EXPECT_EQ(printed, grid_inputs());
  EXPECT_EQ(printed.value(1), "0.029");

  click_tab("TabSheetOutput");
  click("BtnReport");
  const auto* specified = dynamic_cast<const TCalibrationReport*>(dialogs.previewed);
  ASSERT_TRUE(specified);
  EXPECT_NE(specified, other);
  EXPECT_EQ(specified->QRLbTableTitle.caption, "");
  EXPECT_EQ(specified->QRLbZero.caption, "ZERO - 0.000 m3");
  EXPECT_EQ(specified->QRLbSpan.caption, "SPAN - 32.710 m3");
}

// While either preview is open, nothing may change the table it shows: the Chart page's lists,
// the input page and both reports' buttons wait, and the Chart page calculated again shows the
// same table. Once it is closed, each list is offered as before, the Ends list only for a tank
// with ends to choose.
TEST_F(OtherReportButton, WhileAPreviewIsOpenTheChartPagesChoicesWait) {
  const auto expect_waiting = [this](bool waiting) {
    for (const char* name : {"VolumesChoice", "PointsChoice", "BtnReportOther", "BtnReport",
                             "Ed_diameter", "OpenTank1"})
      EXPECT_EQ(form.findChild<QObject*>(name)->property("enabled").toBool(), !waiting) << name;
  };
  show_other_table();
  const QStringList inputs = grid_inputs();
  dialogs.while_previewing = [&] {
    QTest::keyClick(find("PointsChoice"), Qt::Key_Up);
    click_tab("TabSheetOutput");
    click_tab("TabSheetChart");
    EXPECT_EQ(grid_inputs(), inputs);
    expect_waiting(true);
    EXPECT_FALSE(find("EndsChoice")->isEnabled());
    click("BtnReportOther");
  };
  click("BtnReportOther");
  EXPECT_EQ(dialogs.log, std::vector<std::string>{"preview"});
  expect_waiting(false);
  EXPECT_TRUE(find("EndsChoice")->isEnabled());

  // The sphere has no ends to choose, before, while and after its specified report shows.
  click_tab("TabSheetInput");
  choose("ShapeSpherical");
  click_tab("TabSheetChart");
  EXPECT_FALSE(find("EndsChoice")->isEnabled());
  click_tab("TabSheetOutput");
  dialogs.while_previewing = [&] { expect_waiting(true); };
  click("BtnReport");
  expect_waiting(false);
  EXPECT_FALSE(find("EndsChoice")->isEnabled());
}

}  // namespace
}  // namespace fillmap::testing
