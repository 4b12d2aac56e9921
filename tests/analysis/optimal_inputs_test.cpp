// The optimal Inputs on closed-form curves: printable, increasing, and better than even ones.

#include "analysis/optimal_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/line_error.h"
#include "curve_points.h"

namespace fillmap::analysis {
namespace {

using testing::even;
using testing::points_on;

// Each case asks for N points and expects N + 2 Inputs from 0 to 1, strictly increasing, each on a
// thousandth, with a largest error under 0.8 times that of even Inputs once both carry printed
// Outputs.
TEST(OptimalInputs, PrintableIncreasingAndBetterThanEven) {
  struct Case {
    const char* name;
    Curve curve;
    int point_count;
  } cases[] = {
      {"steep start", [](double x) { return std::sqrt(x); }, 1},
      {"steep start", [](double x) { return std::sqrt(x); }, 25},
      {"sphere-like", [](double x) { return x * x * (3 - 2 * x); }, 5},
      {"fourth power", [](double x) { return x * x * x * x; }, 15},
  };
  for (const auto& c : cases) {
    // The name repeats for the square root, so the trace adds N.
    SCOPED_TRACE(std::string(c.name) + " N=" + std::to_string(c.point_count));
    const SampledCurve curve(c.curve);
    const auto inputs = optimal_inputs(curve, c.point_count);
    ASSERT_EQ(inputs.size(), static_cast<std::size_t>(c.point_count) + 2);
    EXPECT_EQ(inputs.front(), 0);
    EXPECT_EQ(inputs.back(), 1);
    for (std::size_t i = 1; i < inputs.size(); ++i) {
      EXPECT_LT(inputs[i - 1], inputs[i]);
      // Rounding to thousandths leaves the value unchanged only when it is already printable.
      EXPECT_EQ(inputs[i], std::round(inputs[i] * 1000) / 1000);
    }
    // Outputs rounded by printed, as the table would carry them.
    const auto printed_points = [&](const std::vector<double>& at) {
      auto points = points_on(c.curve, at);
      for (auto& p : points) p.value = printed(p.value);
      return points;
    };
    const double optimal = std::abs(line_error(curve, printed_points(inputs)).error_pct);
    const double with_even =
        std::abs(line_error(curve, printed_points(even(c.point_count))).error_pct);
    EXPECT_LT(optimal, 0.8 * with_even);
  }
}

TEST(OptimalInputs, StraightLineKeepsEvenInputs) {
  const SampledCurve line([](double x) { return x; });
  // On a straight line no spacing beats another, so the Inputs stay even: N = 3 gives steps of
  // 1/(N + 1) = 0.25.
  EXPECT_EQ(optimal_inputs(line, 3), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

}  // namespace
}  // namespace fillmap::analysis
