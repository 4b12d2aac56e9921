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

// What the chord between two steps, through the curve's printed Outputs, strays by from the
// curve at the steps between them. Between two steps the lines stray from the straight line
// through the steps' values by no more than that line strays from the curve, under 0.001 % of
// span for any tank, so the steps measure a table as closely as line_error does.
class Chords {
 public:
  explicit Chords(const SampledCurve& curve) {
    bends_up_.push_back(0);
    bends_down_.push_back(0);
    for (int step = 0; step <= SampledCurve::steps; ++step) {
      at_.push_back(curve.at_step(step));
      printed_.push_back(printed(at_.back()));
      // Bends smaller than the curve's rounding count neither way.
      constexpr double straight = 1e-12;
      const double bend = step == 0 || step == SampledCurve::steps
                              ? 0
                              : curve.at_step(step + 1) - 2 * at_.back() + curve.at_step(step - 1);
      bends_up_.push_back(bends_up_.back() + (bend > straight ? 1 : 0));
      bends_down_.push_back(bends_down_.back() + (bend < -straight ? 1 : 0));
    }
  }

  // The chord's error, or when that is `bound` or more, a value no smaller than `bound`.
  double error(int a, int b, double bound = std::numeric_limits<double>::infinity()) const {
    const double from = printed_[index(a)];
    const double slope = (printed_[index(b)] - from) / (b - a);
    const auto gap = [&](int step) { return from + slope * (step - a) - at_[index(step)]; };
    // Where the curve bends one way only, the gap has one peak between the ends and is
    // largest there or at an end: a bisection finds it. Elsewhere the peaks it finds each way
    // often show already that the chord strays too far.
    const auto peak = [&](double toward) {
      int low = a;
      int high = b;
      while (low < high) {
        const int middle = (low + high) / 2;
        if (toward * (gap(middle + 1) - gap(middle)) > 0)
          low = middle + 1;
        else
          high = middle;
      }
      return std::abs(gap(low));
    };
    const double found = std::max({std::abs(gap(a)), std::abs(gap(b)), peak(1), peak(-1)});
    const bool bends_both_ways = bends_up_[index(b)] > bends_up_[index(a) + 1] &&
                                 bends_down_[index(b)] > bends_down_[index(a) + 1];
    if (found >= bound || !bends_both_ways) return found;
    double worst = 0;
    for (int step = a; step <= b; ++step) worst = std::max(worst, std::abs(gap(step)));
    return worst;
  }

  // How far the printed Output at a step is from the curve.
  double rounding(int step) const { return std::abs(printed_[index(step)] - at_[index(step)]); }

  double largest(const std::vector<int>& nodes) const {
    double worst = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i)
      worst = std::max(worst, error(nodes[i - 1], nodes[i]));
    return worst;
  }

 private:
  static std::size_t index(int step) { return static_cast<std::size_t>(step); }

  std::vector<double> at_;
  std::vector<double> printed_;
  // How many steps before each one the curve bends up, and down.
  std::vector<int> bends_up_;
  std::vector<int> bends_down_;
};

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
bool balance(const Chords& chords, std::vector<int>& nodes, std::size_t i) {
  const int a = nodes[i - 1];
  const int b = nodes[i + 1];
  const auto worse_side = [&](int p) { return std::max(chords.error(a, p), chords.error(p, b)); };
  int low = a + 1;
  int high = b - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (chords.error(a, middle) < chords.error(middle, b))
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

// The nodes whose largest chord error is smallest among those within `reach` steps of the
// nodes `around`, by dynamic programming over the nodes one after the other: for every place
// of a node, the smallest largest error of the chords that lead there. Places that cannot beat
// `around` are dropped: those whose printed Output alone is further off, and those reached by
// no chain as good.
std::vector<int> best_nodes_near(const Chords& chords, const std::vector<int>& around, int reach) {
  const int segments = static_cast<int>(around.size()) - 1;
  const double limit = chords.largest(around);
  struct Place {
    int step;
    double worst;
    std::size_t from;
  };
  // Each node's places, the best first.
  std::vector<std::vector<Place>> places(around.size());
  places.front().push_back({0, 0, 0});
  for (int k = 1; k <= segments; ++k) {
    const int node = around[static_cast<std::size_t>(k)];
    const int first = k == segments ? node : std::max(k, node - reach);
    const int last =
        k == segments ? node : std::min(SampledCurve::steps - segments + k, node + reach);
    const auto& before = places[static_cast<std::size_t>(k) - 1];
    auto& here = places[static_cast<std::size_t>(k)];
    for (int step = first; step <= last; ++step) {
      if (chords.rounding(step) > limit) continue;
      const double beyond = std::nextafter(limit, std::numeric_limits<double>::infinity());
      Place best{step, beyond, 0};
      for (std::size_t i = 0; i < before.size() && before[i].worst < best.worst; ++i) {
        if (before[i].step >= step) continue;
        const double worst =
            std::max(before[i].worst, chords.error(before[i].step, step, best.worst));
        if (worst < best.worst) best = {step, worst, i};
      }
      if (best.worst < beyond) here.push_back(best);
    }
    std::stable_sort(here.begin(), here.end(),
                     [](const Place& a, const Place& b) { return a.worst < b.worst; });
  }
  std::vector<int> nodes(around.size());
  std::size_t i = 0;
  for (int k = segments; k >= 0; --k) {
    const Place& place = places[static_cast<std::size_t>(k)][i];
    nodes[static_cast<std::size_t>(k)] = place.step;
    i = place.from;
  }
  return nodes;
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

// Starts from points placed by the curvature, evens out the errors of neighbouring chords one
// point at a time until no point moves, then moves the points to the best places near them until
// the error stops falling: among places of about the same error, the best are those whose printed
// Outputs round favourably. The even Inputs stay when they are as good.
std::vector<double> optimal_inputs(const SampledCurve& curve, int point_count) {
  const Chords chords(curve);
  const int segments = point_count + 1;
  std::vector<int> nodes = curvature_nodes(curve, segments);
  constexpr int max_sweeps = 200;
  for (int sweep = 0; sweep < max_sweeps; ++sweep) {
    bool moved = false;
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) moved = balance(chords, nodes, i) || moved;
    if (!moved) break;
  }
  double error = chords.largest(nodes);
  // Each point may move by an eighth of a chord's even length, and at least by a dozen steps.
  const int reach = std::max(12, SampledCurve::steps / segments / 8);
  // Errors closer than this are the same: no printed digit tells them apart.
  constexpr double unseen = 1e-12;
  for (;;) {
    auto better = best_nodes_near(chords, nodes, reach);
    const double better_error = chords.largest(better);
    if (!(better_error < error - unseen)) break;
    nodes = std::move(better);
    error = better_error;
  }
  const auto even = even_nodes(segments);
  if (!(error < chords.largest(even) - unseen)) nodes = even;
  std::vector<double> inputs;
  for (const int node : nodes) inputs.push_back(SampledCurve::input_at(node));
  return inputs;
}

}  // namespace fillmap::analysis
