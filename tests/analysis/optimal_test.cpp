// The optimal Inputs of real tanks against the best that the printed steps allow, found by trying
// every choice of steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/check.h"
#include "analysis/line_error.h"
#include "analysis/optimal_inputs.h"
#include "calibration/calibration.h"

namespace fillmap::analysis {
namespace {

using enum ParameterField;

// The smallest largest error, in % of span, of the lines through the printed Outputs at any
// choice of N Inputs on the steps, for every N from 1 to `most`: each chord is measured at every
// step it spans, and the best chains of chords are built one chord longer at a time.
std::vector<double> exhaustive_errors(const SampledCurve& curve, int most) {
  constexpr std::size_t steps = SampledCurve::steps;
  std::vector<double> at(steps + 1);
  for (std::size_t step = 0; step <= steps; ++step)
    at[step] = curve.at_step(static_cast<int>(step));
  std::vector<std::vector<double>> chord(steps + 1, std::vector<double>(steps + 1, 0.0));
  for (std::size_t a = 0; a < steps; ++a)
    for (std::size_t b = a + 1; b <= steps; ++b) {
      const double from = printed(at[a]);
      const double slope = (printed(at[b]) - from) / static_cast<double>(b - a);
      double worst = 0;
      for (std::size_t step = a; step <= b; ++step)
        worst = std::max(worst, std::abs(from + slope * static_cast<double>(step - a) - at[step]));
      chord[a][b] = worst;
    }
  // worst[b]: the best chain from step 0 to step b with as many chords as the round.
  std::vector<double> worst = chord[0];
  std::vector<double> errors;
  for (std::size_t chords = 2; chords <= static_cast<std::size_t>(most) + 1; ++chords) {
    std::vector<double> next(steps + 1, std::numeric_limits<double>::infinity());
    for (std::size_t b = chords; b <= steps; ++b)
      for (std::size_t a = chords - 1; a < b; ++a)
        next[b] = std::min(next[b], std::max(worst[a], chord[a][b]));
    worst = next;
    errors.push_back(worst[steps] * percent);
  }
  return errors;
}

double optimal_error(const SampledCurve& curve, int point_count) {
  std::vector<Point> points;
  for (const double input : optimal_inputs(curve, point_count))
    points.push_back({input, printed(curve(input))});
  return std::abs(line_error(curve, points).error_pct);
}

// The points pick the steps whose printed Outputs round favourably as well as the best choice
// does, for every number of points, and a table of more points never strays further.
TEST(OptimalInputsOfTanks, AsGoodAsEveryChoiceOfSteps) {
  struct Case {
    const char* name;
    int shape;
    std::map<ParameterField, std::string> fields;
  } cases[] = {
      {"sphere", shape_spherical, {{diameter, "2"}}},
      {"cone tank", shape_conical, {{diameter, "2"}, {length_cyl, "10"}, {length_con, "1"}}},
      {"inclined hemispherical cylinder",
       shape_hemispherical_ends,
       {{diameter, "2"}, {length_cyl, "10"}, {angle, "30"}}},
      {"horizontal cylinder, signals near the ends",
       shape_flat_ends,
       {{diameter, "3"}, {length_cyl, "6"}, {min_signal, "0.05"}, {max_signal, "2.95"}}},
      {"deep ends, tilted", shape_deep_ends, {{diameter, "2.5"}, {length_cyl, "8"}, {angle, "5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TankTexts typed;
    typed.shape = c.shape;
    typed.fields[min_signal] = "min";
    typed.fields[max_signal] = "max";
    for (const auto& [field, text] : c.fields) typed.fields[field] = text;
    const Calculation table = calculate(typed);
    ASSERT_TRUE(table.passed());
    const TankCheck tank(table, std::nullopt);
    const auto best = exhaustive_errors(tank.true_curve(), max_points);
    double fewer_points_error = std::numeric_limits<double>::infinity();
    for (int n = min_points; n <= max_points; ++n) {
      SCOPED_TRACE("N=" + std::to_string(n));
      const double error = optimal_error(tank.true_curve(), n);
      EXPECT_LE(error, best[static_cast<std::size_t>(n) - 1] + 0.005);
      // Tables the same to the last bits of a double count as the same.
      EXPECT_LE(error, fewer_points_error + 1e-9);
      fewer_points_error = error;
    }
  }
}

}  // namespace
}  // namespace fillmap::analysis
