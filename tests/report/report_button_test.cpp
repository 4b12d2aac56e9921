// "&Report" on the real window: the report it previews carries the window's shape, label
// captions and units; a value that fails, or a text that is no number, previews nothing.

#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>

#include "../ui/window_fixture.h"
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

}  // namespace
}  // namespace fillmap::testing
