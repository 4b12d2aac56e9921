// The instrument's straight lines against closed-form curves, where every error is known.

#include "analysis/line_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "curve_points.h"

namespace fillmap::analysis {
namespace {

using testing::even;
using testing::points_on;

const Curve parabola = [](double x) { return x * x; };

// Chords of x^2 stray by a quarter of their length squared, in the middle of each.
TEST(LineError, FindsTheLargestDistanceBetweenTheSteps) {
  const SampledCurve curve(parabola);
  struct Case {
    const char* name;
    std::vector<double> inputs;
    double error_pct;
    double at_input;
  } cases[] = {
      {"one point in the middle", {0, 0.5, 1}, 6.25, 0.25},
      // 2/3 falls between two steps: only the refinement finds it.
      {"a point at a third", {0, 1.0 / 3, 1}, 100.0 / 9, 2.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto error = line_error(curve, points_on(parabola, c.inputs));
    EXPECT_NEAR(error.error_pct, c.error_pct, 1e-9);
    EXPECT_NEAR(error.at_input, c.at_input, 1e-6);
  }
}

TEST(LineError, SignSaysWhetherTheLinesReadHighOrLow) {
  const Curve root = [](double x) { return std::sqrt(x); };
  const auto error = line_error(SampledCurve(root), points_on(root, {0, 1}));
  // The chord of a concave curve lies below it: the largest gap is x - sqrt(x) at x = 1/4.
  EXPECT_NEAR(error.error_pct, -25.0, 1e-9);
  EXPECT_NEAR(error.at_input, 0.25, 1e-6);
}

TEST(LineErrorSeries, HoldsTheErrorAtEveryStep) {
  const SampledCurve curve(parabola);
  const auto series = line_error_series(curve, points_on(parabola, {0, 1}));
  ASSERT_EQ(series.size(), 1001u);
  EXPECT_EQ(series[0].value, 0);
  EXPECT_DOUBLE_EQ(series[500].input, 0.5);
  EXPECT_NEAR(series[500].value, 25.0, 1e-12);
  EXPECT_EQ(series[1000].value, 0);
}

TEST(PointsNeeded, SmallestNUnderEachLimitOrNone) {
  const SampledCurve curve(parabola);
  // Even points on x^2 stray by 25 / (N + 1)^2 % of span: 1 % needs N = 5, 0.5 % N = 7,
  // 0.1 % N = 15.
  const auto exact_points = [](int n) { return points_on(parabola, even(n)); };
  const auto advice = points_needed(curve, exact_points);
  ASSERT_EQ(advice.size(), 3u);
  EXPECT_EQ(advice[0].limit_pct, 0.1);
  EXPECT_EQ(advice[0].points, std::optional(15));
  EXPECT_EQ(advice[1].points, std::optional(7));
  EXPECT_EQ(advice[2].points, std::optional(5));

  // Outputs 2 % off the curve at every point: no number of points helps.
  const auto off_points = [](int n) {
    auto points = points_on(parabola, even(n));
    for (auto& p : points) p.value += 0.02;
    return points;
  };
  for (const auto& a : points_needed(curve, off_points)) EXPECT_EQ(a.points, std::nullopt);
}

}  // namespace
}  // namespace fillmap::analysis
