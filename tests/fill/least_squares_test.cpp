// The least-squares solver on problems whose answers are known: a hard valley, a certified
// exponential fit, a straight line's closed form, an active bound, an outlier and a parameter
// the residuals do not determine; and on problems that have no answer it could give.

#include "fill/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace fillmap::fill {
namespace {

// Rosenbrock's valley as two residuals, 10 (y - x^2) and 1 - x: its floor bends, so a solver
// that does not damp its steps wanders; the minimum is (1, 1).
LeastSquaresProblem rosenbrock() {
  LeastSquaresProblem problem;
  problem.residual_count = 2;
  problem.bounds = {{}, {}};
  problem.residuals = [](std::span<const double> x, std::span<double> r) {
    r[0] = 10 * (x[1] - x[0] * x[0]);
    r[1] = 1 - x[0];
  };
  return problem;
}

TEST(LeastSquares, FindsRosenbrocksMinimumWithEveryKindOfDerivative) {
  struct Case {
    const char* name;
    Differences differences;
    bool given;
  } cases[] = {
      {"forward differences", Differences::forward, false},
      {"central differences", Differences::central, false},
      {"given Jacobian", Differences::forward, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeastSquaresProblem problem = rosenbrock();
    problem.differences = c.differences;
    if (c.given) {
      problem.jacobian = [](std::span<const double> x, std::span<const double>, Matrix& j) {
        j(0, 0) = -20 * x[0], j(0, 1) = 10;
        j(1, 0) = -1, j(1, 1) = 0;
      };
    }
    const Solution solution = solve(problem, {-1.2, 1});
    EXPECT_TRUE(solution.converged());
    EXPECT_NEAR(solution.x[0], 1, 1e-8);
    EXPECT_NEAR(solution.x[1], 1, 1e-8);
    EXPECT_LT(solution.cost, 1e-16);
    EXPECT_LT(solution.iterations, 100);
  }
}

// NIST's Misra1a (dental research, monomolecular adsorption): y = b1 (1 - exp(-b2 x)), with
// its certified parameters, their standard deviations and the residual sum of squares.
struct Observation {
  double x, y;
};
constexpr Observation misra1a[] = {
    {77.6, 10.07},  {114.9, 14.73}, {141.1, 17.94}, {190.8, 23.93}, {239.9, 29.61},
    {289.0, 35.18}, {332.8, 40.02}, {378.4, 44.82}, {434.8, 50.76}, {477.3, 55.05},
    {536.8, 61.01}, {593.1, 66.40}, {689.1, 75.47}, {760.0, 81.78},
};

TEST(LeastSquares, MatchesTheCertifiedExponentialFitAndItsStandardErrors) {
  LeastSquaresProblem problem;
  problem.residual_count = std::size(misra1a);
  problem.bounds = {{}, {}};
  problem.residuals = [](std::span<const double> b, std::span<double> r) {
    for (std::size_t i = 0; i < std::size(misra1a); ++i)
      r[i] = misra1a[i].y - b[0] * (1 - std::exp(-b[1] * misra1a[i].x));
  };
  problem.differences = Differences::central;
  // Both of the certificate's starts, the first far from the answer.
  for (const auto& start : {std::vector{500.0, 1e-4}, std::vector{250.0, 5e-4}}) {
    SCOPED_TRACE(start[0]);
    const Solution solution = solve(problem, start);
    ASSERT_TRUE(solution.converged());
    EXPECT_NEAR(solution.x[0], 2.3894212918e+02, 1e-6 * 2.4e2);
    EXPECT_NEAR(solution.x[1], 5.5015643181e-04, 1e-6 * 5.5e-4);
    EXPECT_NEAR(2 * solution.cost, 1.2455138894e-01, 1e-9);
    EXPECT_NEAR(solution.standard_errors[0], 2.7070075241e+00, 1e-5 * 2.7);
    EXPECT_NEAR(solution.standard_errors[1], 7.2668688436e-06, 1e-5 * 7.3e-6);
  }
}

// A straight line through points: its least-squares standard errors have a closed form.
struct Line {
  std::vector<double> t, y;
  LeastSquaresProblem problem(std::vector<Bounds> bounds = {{}, {}}) const {
    LeastSquaresProblem problem;
    problem.residual_count = t.size();
    problem.bounds = std::move(bounds);
    problem.residuals = [this](std::span<const double> ab, std::span<double> r) {
      for (std::size_t i = 0; i < t.size(); ++i) r[i] = y[i] - (ab[0] + ab[1] * t[i]);
    };
    return problem;
  }
};

const Line scattered_line{{0, 1, 2, 3, 4, 5}, {1.1, 2.9, 5.2, 6.8, 9.1, 11.0}};

TEST(LeastSquares, StandardErrorsOfAStraightLineAreTheClosedForms) {
  const Line& line = scattered_line;
  const Solution solution = solve(line.problem(), {0, 0});
  ASSERT_TRUE(solution.converged());
  const double n = 6, mean_t = 2.5;
  double sxx = 0, sxy = 0, mean_y = 0;
  for (std::size_t i = 0; i < 6; ++i) mean_y += line.y[i] / n;
  for (std::size_t i = 0; i < 6; ++i) {
    sxx += (line.t[i] - mean_t) * (line.t[i] - mean_t);
    sxy += (line.t[i] - mean_t) * (line.y[i] - mean_y);
  }
  const double slope = sxy / sxx, intercept = mean_y - slope * mean_t;
  double squares = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const double r = line.y[i] - intercept - slope * line.t[i];
    squares += r * r;
  }
  const double s = std::sqrt(squares / (n - 2));
  // The solver stops when a step lowers the cost by less than a part in 10^12, within about a
  // millionth of a standard error of the minimum.
  EXPECT_NEAR(solution.x[0], intercept, 1e-6 * solution.standard_errors[0]);
  EXPECT_NEAR(solution.x[1], slope, 1e-6 * solution.standard_errors[1]);
  // Forward differences keep about eight digits of the Jacobian, and of the standard errors.
  EXPECT_NEAR(solution.standard_errors[0], s * std::sqrt(1 / n + mean_t * mean_t / sxx), 1e-7);
  EXPECT_NEAR(solution.standard_errors[1], s / std::sqrt(sxx), 1e-7);
  EXPECT_NEAR(solution.covariance(0, 1), -mean_t * s * s / sxx, 1e-7);
  EXPECT_EQ(solution.covariance(0, 1), solution.covariance(1, 0));
}

TEST(LeastSquares, AnActiveBoundHoldsItsUnknownAndLeavesItNoStandardError) {
  // The slope is about 2; held at 1.5, the intercept is the residuals' mean at that slope.
  const Line& line = scattered_line;
  const Solution solution = solve(line.problem({{}, {-10, 1.5}}), {0, 0});
  ASSERT_TRUE(solution.converged());
  EXPECT_EQ(solution.x[1], 1.5);
  double mean = 0, squares = 0;
  for (std::size_t i = 0; i < 6; ++i) mean += (line.y[i] - 1.5 * line.t[i]) / 6;
  for (std::size_t i = 0; i < 6; ++i) {
    const double r = line.y[i] - 1.5 * line.t[i] - mean;
    squares += r * r;
  }
  EXPECT_NEAR(solution.x[0], mean, 1e-6 * solution.standard_errors[0]);
  EXPECT_TRUE(std::isnan(solution.standard_errors[1]));
  // One unknown determined: s^2 over m - 1.
  EXPECT_NEAR(solution.standard_errors[0], std::sqrt(squares / 5 / 6), 1e-7);
  // A start outside the bounds is moved into them.
  EXPECT_EQ(solve(line.problem({{}, {-10, 1.5}}), {0, 7}).x[1], 1.5);
  // With every unknown held at a bound nothing is left to determine, and nothing to factor.
  const Solution held = solve(line.problem({{-10, -5}, {-10, 1.5}}), {0, 0});
  EXPECT_EQ(held.x[0], -5);
  EXPECT_TRUE(std::isnan(held.standard_errors[0]));
  EXPECT_TRUE(std::isnan(held.standard_errors[1]));
}

TEST(LeastSquares, HubersLossTamesAnOutlier) {
  // y = 1 + 2 t with a small alternating scatter, and one reading 30 off.
  Line line;
  for (int i = 0; i < 20; ++i) {
    line.t.push_back(i);
    line.y.push_back(1 + 2 * i + (i % 2 ? 0.1 : -0.1));
  }
  line.y[7] += 30;
  LeastSquaresProblem problem = line.problem();
  const Solution plain = solve(problem, {0, 0});
  problem.huber_scale = 0.2;
  const Solution robust = solve(problem, {0, 0});
  ASSERT_TRUE(robust.converged());
  EXPECT_GT(std::abs(plain.x[0] - 1), 0.5);
  EXPECT_NEAR(robust.x[0], 1, 0.05);
  EXPECT_NEAR(robust.x[1], 2, 0.005);
  // The outlier counts linearly: its loss is the scale times its size less half the scale.
  const double r = robust.residuals[7];
  EXPECT_GT(r, 29);
  double others = 0;
  for (std::size_t i = 0; i < 20; ++i)
    if (i != 7) others += robust.residuals[i] * robust.residuals[i] / 2;
  EXPECT_NEAR(robust.cost, others + 0.2 * (r - 0.1), 1e-9);
}

TEST(LeastSquares, AnUnknownTheResidualsDoNotDetermineHasNoStandardError) {
  // Only the sum a + b enters: the solver moves along the valley's floor no further than it
  // must, and reports the second unknown as aliased on the first.
  LeastSquaresProblem problem;
  problem.residual_count = 3;
  problem.bounds = {{}, {}};
  problem.residuals = [](std::span<const double> x, std::span<double> r) {
    r[0] = x[0] + x[1] - 1;
    r[1] = x[0] + x[1] - 2;
    r[2] = x[0] + x[1] - 3;
  };
  const Solution solution = solve(problem, {0, 0});
  ASSERT_TRUE(solution.converged());
  EXPECT_NEAR(solution.x[0] + solution.x[1], 2, 1e-9);
  EXPECT_NEAR(solution.standard_errors[0], std::sqrt(2.0 / 2 / 3), 1e-7);
  EXPECT_TRUE(std::isnan(solution.standard_errors[1]));
}

TEST(LeastSquares, StopsAtTheIterationLimitWithoutConverging) {
  SolverSettings settings;
  settings.max_iterations = 2;
  const Solution solution = solve(rosenbrock(), {-1.2, 1}, settings);
  EXPECT_FALSE(solution.converged());
  EXPECT_EQ(solution.iterations, 2);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One unknown whose residuals, x - 1 and x - 3, are least at 2.
void towards_two(std::span<const double> x, std::span<double> r) {
  r[0] = x[0] - 1;
  r[1] = x[0] - 3;
}

void unit_slopes(std::span<const double>, std::span<const double>, Matrix& j) {
  j(0, 0) = j(1, 0) = 1;
}

LeastSquaresProblem one_unknown(LeastSquaresProblem::Residuals residuals,
                                LeastSquaresProblem::Jacobian jacobian) {
  LeastSquaresProblem problem;
  problem.residual_count = 2;
  problem.bounds = {{}};
  problem.residuals = std::move(residuals);
  problem.jacobian = std::move(jacobian);
  return problem;
}

TEST(LeastSquares, StopsWithoutConvergingWhereItCanFindNoAnswer) {
  struct Case {
    const char* name;
    LeastSquaresProblem::Residuals residuals;
    LeastSquaresProblem::Jacobian jacobian;  // none: numeric differences
    Stop stop;
    int iterations;
  } cases[] = {
      {"NaN residuals",
       [](auto, std::span<double> r) { r[0] = r[1] = nan; },
       {},
       Stop::not_finite,
       1},
      {"an infinite residual",
       [](std::span<const double> x, std::span<double> r) {
         towards_two(x, r);
         r[1] = unbounded;
       },
       {},
       Stop::not_finite,
       1},
      {"a NaN derivative", towards_two,
       [](auto, auto, Matrix& j) {
         j(0, 0) = 1;
         j(1, 0) = nan;
       },
       Stop::not_finite, 1},
      {"a NaN derivative where the first step lands", towards_two,
       [](std::span<const double> x, auto, Matrix& j) { j(0, 0) = j(1, 0) = x[0] > 1 ? nan : 1; },
       Stop::not_finite, 2},
      // From 0, where no step is small beside the unknown itself, the damping grows to its limit.
      {"a Jacobian of the wrong sign, which sends every step uphill", towards_two,
       [](auto, auto, Matrix& j) { j(0, 0) = j(1, 0) = -1; }, Stop::no_decrease, 1},
      {"residuals that are not numbers wherever a step goes",
       [](std::span<const double> x, std::span<double> r) {
         towards_two(x, r);
         if (x[0] > 0) r[0] = nan;
       },
       unit_slopes, Stop::no_decrease, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Solution solution = solve(one_unknown(c.residuals, c.jacobian), {0});
    EXPECT_EQ(solution.stop, c.stop);
    EXPECT_FALSE(solution.converged());
    EXPECT_EQ(solution.iterations, c.iterations);
  }
}

TEST(LeastSquares, ATrialStepWhoseResidualsAreNotNumbersIsRejected) {
  // Past 1.5 the residuals are not numbers: the steps towards the minimum at 2 are cut back
  // until they land short of 1.5, and the solver creeps up to that edge.
  for (const double spoiled : {nan, unbounded}) {
    SCOPED_TRACE(spoiled);
    const auto residuals = [spoiled](std::span<const double> x, std::span<double> r) {
      towards_two(x, r);
      if (x[0] > 1.5) r[0] = r[1] = spoiled;
    };
    const Solution solution = solve(one_unknown(residuals, unit_slopes), {0});
    ASSERT_TRUE(solution.converged());
    EXPECT_LE(solution.x[0], 1.5);
    EXPECT_GT(solution.x[0], 1.5 - 1e-9);
    EXPECT_TRUE(std::isfinite(solution.cost));
  }
}

TEST(DerivativeStep, ScalesToTheUnknownOrItsBoundsAndTurnsBackAtTheUpperBound) {
  struct Case {
    const char* name;
    double x;
    Bounds bounds;
    double step;
  } cases[] = {
      {"the unknown's size", 200, {100, 300}, 2e-4},
      {"the bounds' width near 0", 0, {-0.5, 0.5}, 1e-6},
      {"the unknown's size alone when unbounded", 1e-9, {}, 1e-15},
      {"1 when unbounded at 0", 0, {0, unbounded}, 1e-6},
      {"backwards at the upper bound", 300, {100, 300}, -3e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(derivative_step(c.x, c.bounds, 1e-6), c.step);
  }
}

}  // namespace
}  // namespace fillmap::fill
