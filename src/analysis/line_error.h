#pragma once
// How well the instrument's straight lines follow a curve. The instrument joins its table's
// points (Input, Output) with straight lines; these routines measure how far those lines stray
// from the true normalized curve and how many points keep them close. Errors are in % of span:
// 1 % is 0.01 of Output.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/sampled_curve.h"

namespace fillmap::analysis {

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

}  // namespace fillmap::analysis
