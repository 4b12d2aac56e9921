#pragma once
// How well the instrument's straight lines follow a curve. The instrument joins its table's
// points (Input, Output) with straight lines; these routines measure how far those lines stray
// from the true normalized curve, how many points keep them close, and where to put the points
// so that they stray least. They take the curve as a function of the Input, 0 to 1, so that they
// serve the true tank and closed forms alike. Errors are in % of span: 1 % is 0.01 of Output.

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace fillmap::analysis {

using Curve = std::function<double(double input)>;

// A point of a table or of a chart series: an Input and the value there.
struct Point {
  double input = 0;
  double value = 0;
};

// The curve at every Input a table can print: 0.000, 0.001, ... 1.000, evaluated once.
class SampledCurve {
 public:
  static constexpr int steps = 1000;

  explicit SampledCurve(Curve curve);

  double operator()(double input) const { return curve_(input); }
  double at_step(int step) const { return samples_[static_cast<std::size_t>(step)]; }
  static double input_at(int step) { return step / static_cast<double>(steps); }
  // The curve as a chart series: one point a step.
  std::vector<Point> series() const;

 private:
  Curve curve_;
  std::vector<double> samples_;
};

// The Output a table prints for a value: three decimals.
double printed(double value);

// The straight lines through `points` (Inputs increasing, from 0 to 1) at `input`.
double line_at(std::span<const Point> points, double input);

// The largest of a set of errors: its size in % of span (positive: the table reads high) and
// the Input where it is.
struct LargestError {
  double error_pct = 0;
  double at_input = 0;
};
// The lines' largest distance from the curve over the whole level, found on every step and
// refined between the steps around every maximum that comes near the largest.
LargestError line_error(const SampledCurve& curve, std::span<const Point> points);

// The lines' error at every step, in % of span: the series of an error chart.
std::vector<Point> line_error_series(const SampledCurve& curve, std::span<const Point> points);

// The limits the advice is given for, in % of span.
inline constexpr double advice_limits_pct[] = {0.1, 0.5, 1.0};

// The smallest number of points N (1 to 25) whose table keeps the lines' error under a limit,
// or none; one for each of advice_limits_pct. `table_of` gives the points of the table of N.
struct Advice {
  double limit_pct = 0;
  std::optional<int> points;
};
using TableOf = std::function<std::vector<Point>(int points)>;
std::vector<Advice> points_needed(const SampledCurve& curve, const TableOf& table_of);

// The Inputs of a table of N points, on the printed steps: 0 and 1 at the ends, strictly
// increasing, placed so that the largest error of the lines through the curve's printed Outputs
// is the smallest any choice of steps gives (no larger than with even Inputs): among places of
// about the same error, those whose printed Outputs round favourably.
std::vector<double> optimal_inputs(const SampledCurve& curve, int point_count);

}  // namespace fillmap::analysis
