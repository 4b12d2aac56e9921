// What the diagnostics find on fills made from known tanks whose log or whose fit is wrong in one
// known way, and that they find nothing on a good fit.

#include "fill/diagnostics.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "synthetic_fill.h"

namespace fillmap::fill {
namespace {

using testing::even_batches;
using testing::measured_fill;
using testing::true_fill;
using testing::TrueFill;

constexpr double degree = std::numbers::pi / 180;
constexpr double liters_per_m3 = 1000;
constexpr double millimetre = 0.001;

TankTexts metres_and_liters() {
  TankTexts typed;
  typed.size = "m";
  typed.volume = "liters";
  return typed;
}

std::vector<Diagnostic> diagnosed(const analysis::TrueTank& nominal,
                                  const std::vector<Reading>& readings,
                                  const FitSettings& settings) {
  const Fit fit = fit_fill(nominal, readings, settings);
  return diagnose(nominal, readings, settings, fit, metres_and_liters());
}

std::vector<DiagnosticKind> kinds(const std::vector<Diagnostic>& found) {
  std::vector<DiagnosticKind> list;
  for (const Diagnostic& d : found) list.push_back(d.kind);
  return list;
}

// A cylinder of 2 m by 10 m with hemispherical ends inclined by 30 degrees, truly 1 % wider than
// its nominal diameter, read 25 times to +-3 mm from a heel of 2 %.
class WiderTankFill : public ::testing::Test {
 protected:
  static exact::Tank shape(double diameter) {
    return {shape_hemispherical_ends, diameter, 10, 0, 30 * degree, std::nullopt};
  }
  const analysis::TrueTank nominal{shape(2), 0, exact::table_height(shape(2)), liters_per_m3,
                                   "liters"};
  const TrueFill truth = true_fill(shape(2.02), liters_per_m3, 0.037,
                                   0.02 * exact::full_volume(shape(2.02)) * liters_per_m3);
  const double noise = 3 * millimetre;
  std::vector<Reading> readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  const FitSettings diameter_freed{FitMode::geometry, {Dimension::diameter}, noise};
};

TEST_F(WiderTankFill, AGoodFitFindsNothing) {
  EXPECT_EQ(kinds(diagnosed(nominal, readings, diameter_freed)), std::vector<DiagnosticKind>{});
}

TEST_F(WiderTankFill, AMisreadingIsNamedAndTheGeometryKept) {
  readings[11].level += 0.06;
  const std::vector<Diagnostic> found = diagnosed(nominal, readings, diameter_freed);
  ASSERT_EQ(kinds(found), std::vector<DiagnosticKind>{DiagnosticKind::misreading});
  EXPECT_EQ(found[0].row, 11u);
  EXPECT_EQ(found[0].text.substr(0, 10), "Row 12 is ");
  EXPECT_EQ(found[0].text.substr(found[0].text.find(" mm off")),
            " mm off the fit: a misreading? Exclude it, or check it.");
}

TEST_F(WiderTankFill, TheNominalDiameterIsToldToFreeTheDiameter) {
  const std::vector<Diagnostic> found =
      diagnosed(nominal, readings, {FitMode::geometry, {}, noise});
  const auto better = std::find_if(found.begin(), found.end(), [](const Diagnostic& d) {
    return d.kind == DiagnosticKind::better_dimensions;
  });
  ASSERT_NE(better, found.end());
  EXPECT_EQ(better->text.substr(0, 40), "Freeing the diameter lowers the RMS from");
  // Both figures, the nominal tank's far above the noise and the freed one's within it.
  double from = 0, to = 0;
  ASSERT_EQ(std::sscanf(better->text.c_str(),
                        "Freeing the diameter lowers the RMS from %lf mm to %lf mm.", &from, &to),
            2);
  EXPECT_GT(from, 2 * noise / millimetre);
  EXPECT_LT(to, noise / millimetre);
  // The residuals of the nominal tank form an S along the level.
  EXPECT_NE(std::find(kinds(found).begin(), kinds(found).end(), DiagnosticKind::pattern),
            kinds(found).end());
}

// An upright cylinder on a cone of 0.5 m filled in 40 equal batches: two readings fall in the
// cone, too few to tell its length from the instrument's zero and the heel.
TEST(Diagnostics, AConeTheLogHardlyReachesIsNotDetermined) {
  const exact::Tank shape{1, 2, 3, 0.5, 0, std::nullopt};
  const analysis::TrueTank nominal{shape, 0, exact::table_height(shape), liters_per_m3, "liters"};
  const exact::Tank true_shape{1, 2, 3, 0.55, 0, std::nullopt};
  const TrueFill truth = true_fill(true_shape, liters_per_m3, 0.04, 0);
  const std::vector<Reading> readings =
      measured_fill(truth, even_batches(truth, 40, 0.98), 2 * millimetre);
  const std::vector<Diagnostic> found =
      diagnosed(nominal, readings, {FitMode::geometry, {Dimension::cone}, 2 * millimetre});
  const auto cone = std::find_if(found.begin(), found.end(), [](const Diagnostic& d) {
    return d.kind == DiagnosticKind::undetermined && d.parameter == "cone";
  });
  ASSERT_NE(cone, found.end());
  EXPECT_EQ(cone->text.substr(0, 42), "The log does not determine the length of c");
  EXPECT_NE(cone->text.find("add readings"), std::string::npos) << cone->text;
}

// A flat-ended horizontal tank with a heating pipe along it: no dimension freed describes it.
TEST(Diagnostics, ATankNoDimensionsDescribeIsToldToTryTheSmoothFit) {
  const exact::Tank shell{shape_flat_ends, 4, 10, 0, 0, std::nullopt};
  const exact::Tank pipe{shape_flat_ends, 0.5, 10, 0, 0, std::nullopt};
  const analysis::TrueTank nominal{shell, 0.4, 3.6, liters_per_m3, "liters"};
  const TrueFill truth{
      [&](double height) {
        return (exact::volume_below(shell, height) - exact::volume_below(pipe, height - 0.15)) *
               liters_per_m3;
      },
      0, 4, 0.02, 0};
  const std::vector<Reading> readings =
      measured_fill(truth, even_batches(truth, 40, 0.99), 3 * millimetre);
  const std::vector<Diagnostic> found =
      diagnosed(nominal, readings, {FitMode::geometry, {Dimension::diameter}, 3 * millimetre});
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back().kind, DiagnosticKind::not_described);
  EXPECT_NE(found.back().text.find("try the smooth fit."), std::string::npos);
}

}  // namespace
}  // namespace fillmap::fill
