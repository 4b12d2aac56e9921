// The instrument's straight lines against a curve: their error, the points they need, and the
// Inputs that keep them closest.

#include "analysis/fit.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calibration/calibration.h"

namespace fillmap::analysis {

namespace {

// The distance of the chord between steps a and b, through the curve's printed Outputs, from
// the curve at the steps between them.
double chord_error(const SampledCurve& curve, int a, int b) {
  const double from = printed(curve.at_step(a));
  const double to = printed(curve.at_step(b));
  double worst = 0;
  for (int step = a; step <= b; ++step) {
    const double line = from + (to - from) * (step - a) / (b - a);
    worst = std::max(worst, std::abs(line - curve.at_step(step)));
  }
  return worst;
}

double largest_chord_error(const SampledCurve& curve, const std::vector<int>& nodes) {
  double worst = 0;
  for (std::size_t i = 1; i < nodes.size(); ++i)
    worst = std::max(worst, chord_error(curve, nodes[i - 1], nodes[i]));
  return worst;
}

std::vector<int> even_nodes(int segments) {
  std::vector<int> nodes(static_cast<std::size_t>(segments) + 1);
  for (int k = 0; k <= segments; ++k)
    nodes[static_cast<std::size_t>(k)] = (k * SampledCurve::steps + segments / 2) / segments;
  return nodes;
}

// A chord's error grows with the square of its length times the curvature, so points placed
// at equal shares of the integral of sqrt(|curvature|) have errors close to equal already.
std::vector<int> curvature_nodes(const SampledCurve& curve, int segments) {
  std::vector<double> share(SampledCurve::steps + 1, 0.0);
  for (int step = 1; step < SampledCurve::steps; ++step) {
    const double bend = curve.at_step(step + 1) - 2 * curve.at_step(step) + curve.at_step(step - 1);
    share[static_cast<std::size_t>(step)] =
        share[static_cast<std::size_t>(step) - 1] + std::sqrt(std::abs(bend));
  }
  share.back() = share[share.size() - 2];
  const double total = share.back();
  if (!(total > 0)) return even_nodes(segments);
  std::vector<int> nodes(static_cast<std::size_t>(segments) + 1);
  nodes.back() = SampledCurve::steps;
  for (int k = 1; k < segments; ++k) {
    const auto found =
        std::lower_bound(share.begin(), share.end(), total * k / segments) - share.begin();
    const int earliest = nodes[static_cast<std::size_t>(k) - 1] + 1;
    const int latest = SampledCurve::steps - (segments - k);
    nodes[static_cast<std::size_t>(k)] = std::clamp(static_cast<int>(found), earliest, latest);
  }
  return nodes;
}

// Moves point i between its neighbours to where the larger of its two chords' errors is
// smallest; the errors of the left chord grow and those of the right one shrink as it moves
// up, so that place is where they cross. Says whether the point moved.
bool balance(const SampledCurve& curve, std::vector<int>& nodes, std::size_t i) {
  const int a = nodes[i - 1];
  const int b = nodes[i + 1];
  const auto worse_side = [&](int p) {
    return std::max(chord_error(curve, a, p), chord_error(curve, p, b));
  };
  int low = a + 1;
  int high = b - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (chord_error(curve, a, middle) < chord_error(curve, middle, b))
      low = middle + 1;
    else
      high = middle;
  }
  int best = nodes[i];
  double best_error = worse_side(best);
  for (const int candidate : {low - 1, low}) {
    if (candidate <= a || candidate >= b) continue;
    const double error = worse_side(candidate);
    if (error < best_error) {
      best = candidate;
      best_error = error;
    }
  }
  const bool moved = best != nodes[i];
  nodes[i] = best;
  return moved;
}

}  // namespace

SampledCurve::SampledCurve(Curve curve) : curve_(std::move(curve)) {
  samples_.reserve(steps + 1);
  for (int step = 0; step <= steps; ++step) samples_.push_back(curve_(input_at(step)));
}

std::vector<Point> SampledCurve::series() const {
  std::vector<Point> points;
  points.reserve(samples_.size());
  for (int step = 0; step <= steps; ++step) points.push_back({input_at(step), at_step(step)});
  return points;
}

double printed(double value) { return std::round(value * 1000) / 1000; }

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
    const bool peak = (step == 0 || size >= size_at(step - 1)) &&
                      (step == SampledCurve::steps || size > size_at(step + 1));
    if (!peak || !(size > 0) || size < near_largest * std::abs(found.error_pct)) continue;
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
    if (std::all_of(advice.begin(), advice.end(), [](auto& a) { return a.points.has_value(); }))
      break;
    const double error = std::abs(line_error(curve, table_of(points)).error_pct);
    for (auto& a : advice)
      if (!a.points && error < a.limit_pct) a.points = points;
  }
  return advice;
}

// Starts from points placed by the curvature and evens out the errors of neighbouring chords,
// one point at a time, until no point moves; the even Inputs stay when they are as good.
std::vector<double> optimal_inputs(const SampledCurve& curve, int point_count) {
  const int segments = point_count + 1;
  std::vector<int> nodes = curvature_nodes(curve, segments);
  constexpr int max_sweeps = 200;
  for (int sweep = 0; sweep < max_sweeps; ++sweep) {
    bool moved = false;
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) moved = balance(curve, nodes, i) || moved;
    if (!moved) break;
  }
  const auto even = even_nodes(segments);
  if (!(largest_chord_error(curve, nodes) < largest_chord_error(curve, even))) nodes = even;
  std::vector<double> inputs;
  for (const int node : nodes) inputs.push_back(SampledCurve::input_at(node));
  return inputs;
}

}  // namespace fillmap::analysis
