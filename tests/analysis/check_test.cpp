// Calculated tables beside the real tank: the check, the other tables, the strapping chart and
// the height for a volume.

#include "analysis/check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "platform/exceptions.h"

namespace fillmap::analysis {
namespace {

using enum ParameterField;

class TableBesideTank : public ::testing::Test {
 protected:
  // Calculates the table of a shape with the given field texts over the start values.
  void calculate_tank(int shape, const std::map<ParameterField, std::string>& texts) {
    typed.shape = shape;
    for (const auto& [field, text] : texts) typed.fields[field] = text;
    table = calculate(typed);
    ASSERT_TRUE(table.passed());
  }

  static std::vector<std::string> column(const Calculation& of, int column) {
    std::vector<std::string> texts;
    for (const TableRow& row : of.rows) texts.push_back(row.texts[column]);
    return texts;
  }

  TankTexts typed;
  Calculation table;
};

const std::map<ParameterField, std::string> inclined_tank = {
    {diameter, "2"}, {length_cyl, "10"}, {angle, "30"}};

// The instrument's model is exact for a horizontal cylinder with flat ends: at the Inputs it
// calculated, its Outputs differ from the true ones by their printing alone. Beside the table
// stands the tank at the Inputs as printed, which the instrument receives.
TEST_F(TableBesideTank, HorizontalFlatCylinderHasOnlyInterpolationError) {
  calculate_tank(shape_flat_ends, {{diameter, "2"}, {length_cyl, "5"}, {angle, "0"}});
  const TankCheck tank(table, std::nullopt);
  const Check check = tank.check(table, {});

  EXPECT_EQ(check.true_zero, "0.000");
  EXPECT_EQ(check.true_span, "15.708");
  ASSERT_EQ(check.rows.size(), 17u);
  const std::vector<float> calculated_at = even_inputs(15);
  for (std::size_t row = 0; row < check.rows.size(); ++row) {
    SCOPED_TRACE(row);
    const RowCheck& checked = check.rows[row];
    const double exact = tank.true_curve()(static_cast<double>(calculated_at[row]));
    EXPECT_LE(std::abs(checked.output - exact), 0.0005 + 1e-9);
    EXPECT_EQ(checked.true_output, tank.true_curve()(checked.input));
    EXPECT_EQ(checked.input, std::round(static_cast<double>(calculated_at[row]) * 1000) / 1000);
  }
  EXPECT_GT(std::abs(check.interpolation_error.error_pct), 0.1);
  // The lines stray most where the circle is steepest: at the bottom or the top.
  EXPECT_TRUE(check.interpolation_error.at_input < 0.0625 ||
              check.interpolation_error.at_input > 0.9375);
  EXPECT_EQ(check.error_curve.size(), 1001u);
  EXPECT_EQ(check.true_curve.size(), 1001u);
  EXPECT_EQ(check.table_points.size(), 17u);
}

// Hemispherical ends of a tank inclined by 30 degrees: the table's level 0 is its shell's lowest
// point, and the cap of the low end below it holds pi c^2 (3 r - c) / 3 with c = r (1 - cos a).
TEST_F(TableBesideTank, DishBelowTheDatumIsTheTrueZero) {
  calculate_tank(shape_hemispherical_ends, inclined_tank);
  const TankCheck tank(table, std::nullopt);
  const double cap = 1 - std::cos(static_cast<double>(table.tank.angle));
  EXPECT_NEAR(tank.tank().volume_at(0), std::numbers::pi * cap * cap * (3 - cap) / 3, 1e-9);

  const Check check = tank.check(table, {});
  EXPECT_EQ(check.true_zero, "0.054");
  // The instrument's model counts each end by its rim alone: off by most of 1 % of span.
  EXPECT_GT(std::abs(check.model_error.error_pct), 0.5);
}

TEST_F(TableBesideTank, TablesOfTheTrueGeometryKeepTheColumns) {
  calculate_tank(shape_hemispherical_ends, inclined_tank);
  const TankCheck tank(table, std::nullopt);
  const Calculation other = tank.make_table({Model::exact, Spacing::even}, 15);

  EXPECT_EQ(column(other, input_column), column(table, input_column));
  EXPECT_EQ(column(other, output_column).front(), "      0.000");
  EXPECT_EQ(column(other, output_column).back(), "      1.000");
  EXPECT_EQ(column(other, volume_column).front(), "      0.054");
  // Each row is the tank's at the Input as printed, which the instrument receives.
  const std::vector<float> calculated_at = even_inputs(15);
  for (std::size_t row = 0; row < other.rows.size(); ++row) {
    SCOPED_TRACE(row);
    const double input = other.rows[row].input;
    EXPECT_EQ(input, std::round(static_cast<double>(calculated_at[row]) * 1000) / 1000);
    EXPECT_EQ(other.rows[row].output, tank.true_curve()(input));
  }
  EXPECT_EQ(table.zero_caption(), " Zero  = 0.000");
  EXPECT_EQ(table.span_caption(), " Span = 35.605");
  EXPECT_EQ(other.zero_caption(), " Zero  = 0.054");
  EXPECT_EQ(other.span_caption(), " Span = 35.497");
  EXPECT_EQ(other.columns, table.columns);
  EXPECT_EQ(other.columns[volume_column], "Volume (m3)");
}

TEST_F(TableBesideTank, OptimalInputsBeatEvenOnes) {
  struct Case {
    const char* name;
    std::uint8_t shape;
    std::map<ParameterField, std::string> texts;
  } cases[] = {
      {"sphere", shape_spherical, {}},
      {"inclined hemispherical ends", shape_hemispherical_ends, inclined_tank},
      {"horizontal flat cylinder",
       shape_flat_ends,
       {{diameter, "2"}, {length_cyl, "5"}, {angle, "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calculate_tank(c.shape, c.texts);
    const TankCheck tank(table, std::nullopt);
    const TableKind even_kind{Model::exact, Spacing::even};
    const TableKind optimal_kind{Model::exact, Spacing::optimal};
    const Check even = tank.check(tank.make_table(even_kind, 15), even_kind);
    const Check optimal = tank.check(tank.make_table(optimal_kind, 15), optimal_kind);

    EXPECT_LT(std::abs(optimal.interpolation_error.error_pct),
              0.8 * std::abs(even.interpolation_error.error_pct));
    EXPECT_EQ(even.optimal_error.error_pct, optimal.interpolation_error.error_pct);
    // Fewer points do with optimal Inputs.
    EXPECT_LE(optimal.points_needed[1].points.value_or(26),
              even.points_needed[1].points.value_or(26));
  }
}

TEST_F(TableBesideTank, RefusesATableThatIsNotOfTheKind) {
  calculate_tank(shape_spherical, {});
  const TankCheck tank(table, std::nullopt);
  EXPECT_THROW(tank.check(table, {Model::instrument, Spacing::optimal}), Exception);
  EXPECT_THROW(tank.check(Calculation{}, {}), Exception);
}

// The shallow ends' proportions reach everything true: a DIN 28011 head holds more than the
// proportions the Help page draws.
TEST_F(TableBesideTank, EndsProportionsChangeTheTrueTank) {
  calculate_tank(shape_shallow_ends, {{diameter, "2"}, {length_cyl, "5"}, {angle, "0"}});
  EXPECT_GT(true_tank(table, shallow_end_choices[1].value).full(),
            true_tank(table, std::nullopt).full());
}

TEST_F(TableBesideTank, StrappingChartRunsFromLowestToHighestOnTheDatumGrid) {
  calculate_tank(shape_hemispherical_ends, inclined_tank);
  const TrueTank tank = true_tank(table, std::nullopt);
  const auto rows = strapping_chart(tank, 2);
  const exact::Extent extent = exact::extent(tank.shape);
  ASSERT_EQ(rows.size(), 6u);
  const double heights[] = {extent.lowest, 0, 2, 4, 6, extent.highest};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].height, heights[i]);
    EXPECT_EQ(rows[i].volume + rows[i].ullage, tank.full());
  }
  EXPECT_EQ(rows.front().volume, 0);
  EXPECT_EQ(rows.back().ullage, 0);
  EXPECT_FALSE(std::signbit(rows[1].height));

  // A step longer than the tank, even one beyond every number, leaves the extremes and the datum.
  for (const double step : {1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(step);
    const auto longest = strapping_chart(tank, step);
    ASSERT_EQ(longest.size(), 3u);
    EXPECT_EQ(longest[0].height, extent.lowest);
    EXPECT_EQ(longest[1].height, 0);
    EXPECT_EQ(longest[2].height, extent.highest);
  }
}

TEST_F(TableBesideTank, LevelForAVolumeIsTheInverseInTheVolumeUnit) {
  typed.volume = "liters";
  calculate_tank(shape_spherical, {});
  const TrueTank tank = true_tank(table, std::nullopt);
  EXPECT_NEAR(level_for(tank, tank.volume_at(2.5)), 2.5, 1e-9);
  EXPECT_NEAR(level_for(tank, tank.full() / 2), 5, 1e-9);
  // The full sphere holds 523598.74 liters (the liter's float factor) and prints with seven
  // digits as "523598.700": a volume above it that prints the same is the top of the tank, one
  // that prints more is refused.
  ASSERT_EQ(fixed_text(tank.full()), "523598.700");
  EXPECT_EQ(level_for(tank, 523598.749), exact::extent(tank.shape).highest);
  EXPECT_THROW(level_for(tank, 523598.76), Refused);
}

TEST_F(TableBesideTank, RequestsTheTankCannotAnswerAreRefused) {
  calculate_tank(shape_spherical, {});
  const TrueTank tank = true_tank(table, std::nullopt);
  struct Case {
    const char* name;
    std::function<void()> request;
    const char* message;
  } cases[] = {
      {"step 0", [&] { strapping_chart(tank, 0); }, "The chart step must be greater than 0."},
      {"negative step", [&] { strapping_chart(tank, -1); },
       "The chart step must be greater than 0."},
      {"step giving 100001 rows", [&] { strapping_chart(tank, 10 / 99999.5); },
       "The chart step is too small: it gives more than 100000 rows."},
      {"negative volume", [&] { level_for(tank, -0.001); },
       "The volume must lie between 0 and 523.599 m3."},
      {"more than the tank holds", [&] { level_for(tank, 524); },
       "The volume must lie between 0 and 523.599 m3."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.request();
      ADD_FAILURE() << "not refused";
    } catch (const Refused& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
  EXPECT_EQ(strapping_chart(tank, 10 / 99998.5).size(), 100000u);
}

}  // namespace
}  // namespace fillmap::analysis
