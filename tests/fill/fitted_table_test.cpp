// The instrument's table of a fitted curve.

#include "fill/fitted_table.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <map>
#include <string>

#include "analysis/true_tank.h"

namespace fillmap::fill {
namespace {

using enum ParameterField;

Calculation calculated(int shape, const std::map<ParameterField, std::string>& fields) {
  TankTexts typed;
  typed.shape = shape;
  for (const auto& [field, text] : fields) typed.fields[field] = text;
  return calculate(typed);
}

// A fit that found the tank exactly as typed gives the table of its true volumes, digit for
// digit, whichever Inputs; its lines are as far from the curve as the true table's are.
TEST(FittedTable, OfTheTankAsTypedIsItsTableOfTrueVolumes) {
  const struct {
    int shape;
    std::map<ParameterField, std::string> fields;
  } tanks[] = {
      {shape_spherical, {{diameter, "3"}, {min_signal, "0.2"}}},
      {shape_flat_ends, {{diameter, "2"}, {length_cyl, "10"}, {angle, "30"}}},
      {shape_hemispherical_ends, {{diameter, "2.5"}, {length_cyl, "6"}, {angle, "0"}}},
  };
  for (const auto& [shape, fields] : tanks) {
    const Calculation nominal = calculated(shape, fields);
    ASSERT_TRUE(nominal.passed());
    const analysis::TankCheck tank(nominal, std::nullopt);
    const analysis::VolumeCurve curve{[&](double level) { return tank.tank().volume_at(level); },
                                      tank.tank().h1, tank.tank().h2};
    for (const Spacing spacing : {Spacing::even, Spacing::optimal}) {
      SCOPED_TRACE(testing::Message() << "shape " << shape << ", spacing " << int(spacing));
      const FittedTable fitted = table_of_curve(nominal, curve, spacing, 12);
      const Calculation expected = tank.make_table({Model::exact, spacing}, 12);
      ASSERT_TRUE(fitted.table.passed());
      EXPECT_EQ(fitted.table.zero, expected.zero);
      EXPECT_EQ(fitted.table.span, expected.span);
      EXPECT_EQ(fitted.table.columns, expected.columns);
      ASSERT_EQ(fitted.table.rows.size(), expected.rows.size());
      for (std::size_t row = 0; row < expected.rows.size(); ++row)
        EXPECT_EQ(fitted.table.rows[row].texts, expected.rows[row].texts) << "row " << row;
      const auto check = tank.check(expected, {Model::exact, spacing});
      EXPECT_NEAR(fitted.interpolation_error.error_pct, check.interpolation_error.error_pct, 1e-9);
    }
  }
}

// A fit leaves floating-point faults behind (NaN standard errors); its table still passes.
TEST(FittedTable, IsMadeWhateverFaultsTheFitLeftBehind) {
  const Calculation nominal = calculated(shape_spherical, {{diameter, "3"}});
  const analysis::TankCheck tank(nominal, std::nullopt);
  const analysis::VolumeCurve curve{[&](double level) { return tank.tank().volume_at(level); },
                                    tank.tank().h1, tank.tank().h2};
  std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  EXPECT_TRUE(table_of_curve(nominal, curve, Spacing::even, 5).table.passed());
}

// A curve that rises nowhere between the signal heights has no table.
TEST(FittedTable, OfAFlatCurveIsRefused) {
  const Calculation nominal = calculated(shape_spherical, {{diameter, "3"}});
  const analysis::VolumeCurve flat{[](double) { return 5.0; }, 0, 3};
  EXPECT_THROW(table_of_curve(nominal, flat, Spacing::even, 5), analysis::Refused);
}

}  // namespace
}  // namespace fillmap::fill
