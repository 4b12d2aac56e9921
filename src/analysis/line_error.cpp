// The instrument's straight lines against a curve: their error and the points they need.

#include "analysis/line_error.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calibration/calibration.h"

namespace fillmap::analysis {

// The search runs only over the interior points, so the result lies between the second and the
// last point and a segment always exists; at least two points are needed. An Input equal to an
// interior point's Input takes the segment that starts there: with points at 0, 0.5 and 1, input
// 0.5 gives the second point's value exactly.
double line_at(std::span<const Point> points, double input) {
  const auto after = std::upper_bound(points.begin() + 1, points.end() - 1, input,
                                      [](double x, const Point& p) { return x < p.input; });
  const Point& from = *(after - 1);
  const Point& to = *after;
  return from.value + (to.value - from.value) * (input - from.input) / (to.input - from.input);
}

std::vector<Point> line_error_series(const SampledCurve& curve, std::span<const Point> points) {
  std::vector<Point> series;
  series.reserve(SampledCurve::steps + 1);
  for (int step = 0; step <= SampledCurve::steps; ++step) {
    const double input = SampledCurve::input_at(step);
    // Each entry is the lines minus the curve at that step, scaled by `percent` into % of span, so
    // a positive entry means the table reads high.
    series.push_back({input, (line_at(points, input) - curve.at_step(step)) * percent});
  }
  return series;
}

LargestError line_error(const SampledCurve& curve, std::span<const Point> points) {
  const auto series = line_error_series(curve, points);
  const auto size_at = [&](int step) {
    return std::abs(series[static_cast<std::size_t>(step)].value);
  };
  const auto largest = std::max_element(series.begin(), series.end(), [](auto& a, auto& b) {
    return std::abs(a.value) < std::abs(b.value);
  });
  LargestError found{largest->value, largest->input};
  // Between two steps the error can rise a little above the steps on either side, by far less
  // than 1 % of the largest: every maximum that close to the largest is searched between its
  // neighbouring steps.
  const auto distance = [&](double input) {
    return -std::abs(line_at(points, input) - curve(input));
  };
  constexpr double near_largest = 0.99;
  for (int step = 0; step <= SampledCurve::steps; ++step) {
    const double size = size_at(step);
    // A flat top counts once, at its last step, because the right-hand test is strict.
    const bool peak = (step == 0 || size >= size_at(step - 1)) &&
                      (step == SampledCurve::steps || size > size_at(step + 1));
    if (!peak || !(size > 0) || size < near_largest * std::abs(found.error_pct)) continue;
    // Brent's method maximizes the distance by minimizing its negative between the neighbouring
    // steps, to half the double's bits and in at most 30 iterations.
    std::uintmax_t iterations = 30;
    const auto [input, error] = boost::math::tools::brent_find_minima(
        distance, SampledCurve::input_at(std::max(0, step - 1)),
        SampledCurve::input_at(std::min(SampledCurve::steps, step + 1)),
        std::numeric_limits<double>::digits / 2, iterations);
    if (-error * percent > std::abs(found.error_pct))
      found = {(line_at(points, input) - curve(input)) * percent, input};
  }
  return found;
}

std::vector<Advice> points_needed(const SampledCurve& curve, const TableOf& table_of) {
  std::vector<Advice> advice;
  for (const double limit : advice_limits_pct) advice.push_back({limit, std::nullopt});
  for (int points = 1; points <= max_points; ++points) {
    // The scan stops once every limit has its count. Each limit keeps the first N under it: if N=3
    // errs 0.7 and N=4 errs 0.3, limit 1.0 gets 3 and limit 0.5 gets 4.
    if (std::all_of(advice.begin(), advice.end(), [](auto& a) { return a.points.has_value(); }))
      break;
    const double error = std::abs(line_error(curve, table_of(points)).error_pct);
    for (auto& a : advice)
      if (!a.points && error < a.limit_pct) a.points = points;
  }
  return advice;
}

}  // namespace fillmap::analysis
