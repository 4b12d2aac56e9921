// "&Report" on the real window: the report it previews carries the window's shape, label
// captions and units; a value that fails, or a text that is no number, previews nothing.

#include <QComboBox>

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

// The preview leaves the main window usable, but "&Report" opens no second preview and a change
// of shape cannot close the store the preview shows; both work again once it is closed.
TEST_F(ReportButton, WhileThePreviewIsOpenReportAndTheShapesWait) {
  click_tab("TabSheetOutput");
  dialogs.while_previewing = [this] {
    dialogs.while_previewing = nullptr;
    click("BtnReport");
    click_tab("TabSheetInput");
    choose("ShapeConical");
    EXPECT_EQ(tank_state.tank_shape, shape_spherical);
    EXPECT_EQ(grid()->rowCount(), 17);
  };
  click("BtnReport");
  EXPECT_EQ(dialogs.log, std::vector<std::string>{"preview"});

  choose("ShapeConical");
  EXPECT_EQ(tank_state.tank_shape, shape_conical);
  EXPECT_TRUE(find("BtnReport")->isEnabled());
}

}  // namespace
}  // namespace fillmap::testing
