// The Inputs that keep the instrument's straight lines closest to a curve.

#include "analysis/optimal_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace fillmap::analysis {

namespace {

// What the chord between two steps, through the curve's printed Outputs, strays by from the
// curve at the steps between them. Between two steps the lines stray from the straight line
// through the steps' values by no more than that line strays from the curve, under 0.001 % of
// span for any tank, so the steps measure a table as closely as line_error does.
class Chords {
 public:
  explicit Chords(const SampledCurve& curve) {
    int bending = 0;  // the way the curve bends since the last turn: 1 up, -1 down, 0 not yet
    for (int step = 0; step <= SampledCurve::steps; ++step) {
      at_.push_back(curve.at_step(step));
      printed_.push_back(printed(at_.back()));
      if (step == SampledCurve::steps) continue;
      rises_.push_back(curve.at_step(step + 1) - at_.back());
      if (step == 0) continue;
      // Bends smaller than the curve's rounding count neither way.
      constexpr double straight = 1e-12;
      const double bend = curve.at_step(step + 1) - 2 * at_.back() + curve.at_step(step - 1);
      const int way = bend > straight ? 1 : bend < -straight ? -1 : 0;
      if (way == 0 || way == bending) continue;
      if (bending != 0) turns_.push_back(step);
      bending = bending == 0 ? way : 0;
    }
  }

  // The chord's error. Between two turns of the curve the gap between chord and curve changes
  // one way and then the other at most, so it is largest at the ends of that stretch or where
  // it stops growing, which a bisection finds.
  double error(int a, int b) const {
    const double from = printed_[index(a)];
    const double slope = (printed_[index(b)] - from) / (b - a);
    const auto gap = [&](int step) {
      return std::abs(from + slope * (step - a) - at_[index(step)]);
    };
    double worst = std::max(gap(a), gap(b));
    int low = a;
    for (auto turn = std::upper_bound(turns_.begin(), turns_.end(), a);; ++turn) {
      const int high = turn == turns_.end() ? b : std::min(b, *turn);
      // The gap grows by slope - rise[step] from one step to the next.
      const bool growing = slope > rises_[index(low)];
      int first = low;
      int beyond = high;
      while (first < beyond) {
        const int middle = (first + beyond) / 2;
        if ((slope > rises_[index(middle)]) == growing)
          first = middle + 1;
        else
          beyond = middle;
      }
      worst = std::max({worst, gap(high), gap(first)});
      if (high == b) return worst;
      low = high;
    }
  }

  // How far the chord is from the curve at one step between its ends.
  double gap(int a, int b, int step) const {
    const double from = printed_[index(a)];
    return std::abs(from + (printed_[index(b)] - from) * (step - a) / (b - a) - at_[index(step)]);
  }

  // How far the printed Output at a step is from the curve.
  double rounding(int step) const { return std::abs(printed_[index(step)] - at_[index(step)]); }

  // How far the chord through the curve's own values strays from it halfway: less than any chord
  // between the two steps can stray, once their printed Outputs' roundings are allowed for. The
  // longer the chord, the further, where the curve bends one way.
  double sag(int a, int b) const {
    const int middle = (a + b) / 2;
    const double chord =
        at_[index(a)] + (at_[index(b)] - at_[index(a)]) * (middle - a) / static_cast<double>(b - a);
    return std::abs(chord - at_[index(middle)]);
  }

  // The step where the curve's stretch of one bending that holds `step` ends, going up (1) or
  // down (-1).
  int stretch_end(int step, int toward) const {
    if (toward > 0) {
      const auto turn = std::upper_bound(turns_.begin(), turns_.end(), step);
      return turn == turns_.end() ? SampledCurve::steps : *turn;
    }
    const auto turn = std::lower_bound(turns_.begin(), turns_.end(), step);
    return turn == turns_.begin() ? 0 : *(turn - 1);
  }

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
  std::vector<double> rises_;  // from each step to the next
  std::vector<int> turns_;     // the steps where the curve starts to bend the other way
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
        const double worst = std::max(before[i].worst, chords.error(before[i].step, step));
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

// For each step, toward one end (`toward` 1 up, -1 down): the first step of the curve's stretch of
// one bending whose chord sags by more than `bound`, or the step past the stretch's end. Each
// search starts where the previous step's stopped, which can only put the stop further away.
std::vector<int> sag_stops(const Chords& chords, double bound, int toward) {
  constexpr int last = SampledCurve::steps;
  std::vector<int> stops(static_cast<std::size_t>(last) + 1);
  const int first = toward > 0 ? 0 : last;
  for (int from = first, step = first; from != last - first; from += toward) {
    const int beyond = chords.stretch_end(from, toward) + toward;
    if (toward * (step - from) <= 0) step = from + toward;
    while (step != beyond && !(chords.sag(std::min(from, step), std::max(from, step)) > bound))
      step += toward;
    stops[static_cast<std::size_t>(from)] = step;
  }
  return stops;
}

// How far, toward one end, chords reach whose curve's own chord sags by no more than
// `allowance`: for each step, the furthest step (or one further). Within a stretch where the curve
// bends one way the sag grows with the chord, so the first chord that sags too far ends it. A
// chord that crosses a turn of the curve can sag less again; but within the stretch it leaves it
// strays by at least two thirds of what any chord ending there sags. So a chord crosses a turn
// only from a step whose chords within its stretch all sag by less than half as much again as
// allowed, and only to steps that look back as freely to it.
std::vector<int> chord_reach(const Chords& chords, double allowance, int toward) {
  constexpr int last = SampledCurve::steps;
  const auto at = [](auto& values, int step) -> auto& {
    return values[static_cast<std::size_t>(step)];
  };
  const int first = toward > 0 ? 0 : last;
  const int end = last - first;
  const auto too_far = sag_stops(chords, allowance, toward);
  const auto far_beyond = sag_stops(chords, 1.5 * allowance, toward);
  const auto far_behind = sag_stops(chords, 1.5 * allowance, -toward);
  // Looking back from each step, the step a chord into its stretch must start past: none (one
  // before the start) where no chord within the stretch sags so far; and the furthest of those of
  // this step and of every step further on.
  std::vector<int> look_back(static_cast<std::size_t>(last) + 1);
  for (int b = end; b != first; b -= toward) {
    const int stop = at(far_behind, b);
    at(look_back, b) = stop == chords.stretch_end(b, -toward) - toward ? first - toward : stop;
    if (b != end)
      at(look_back, b) = toward > 0 ? std::min(at(look_back, b), at(look_back, b + toward))
                                    : std::max(at(look_back, b), at(look_back, b + toward));
  }
  std::vector<int> reach(static_cast<std::size_t>(last) + 1, end);
  for (int a = first, crossing = first; a != end; a += toward) {
    const int within = at(too_far, a) - toward;
    if (toward * (chords.stretch_end(a, toward) - at(far_beyond, a)) >= 0) {
      at(reach, a) = within;
      continue;
    }
    while (crossing != end && toward * (a - at(look_back, crossing + toward)) > 0)
      crossing += toward;
    at(reach, a) = toward > 0 ? std::max(within, crossing) : std::min(within, crossing);
  }
  return reach;
}

// The nodes of `segments` chords whose largest error is smallest, among the chains whose every
// chord stays under `limit`, or none when no chain is better than the limit by more than
// `tolerance`: dynamic programming over the steps, the nodes one after the other, walking up from
// step 0 or down from the last step (`toward` 1 or -1). A chord can stay under the limit only where
// the curve's own chord sags by less than the limit and the roundings of its ends together, which
// bounds how far each chord reaches and so, from either end of the level, the steps each node can
// stand on. The search ends as soon as every chain through some node is too poor: walking from
// the end nearer the chord that limits the table finds that sooner.
std::optional<std::vector<int>> best_nodes_under(const Chords& chords, int segments, double limit,
                                                 double tolerance, int toward) {
  constexpr int last = SampledCurve::steps;
  constexpr auto size = static_cast<std::size_t>(last) + 1;
  const auto at = [](auto& values, int step) -> auto& {
    return values[static_cast<std::size_t>(step)];
  };
  // The walk's places: its steps counted from the end it starts at. A chord between two places
  // is the chord between their steps, lower first.
  const auto step_of = [&](int place) { return toward > 0 ? place : last - place; };
  const auto steps_of = [&](int a, int b) {
    return std::pair<int, int>{std::min(step_of(a), step_of(b)), std::max(step_of(a), step_of(b))};
  };
  const double allowance = limit + std::min(limit, 0.0005);
  const auto reach_ahead = chord_reach(chords, allowance, toward);
  const auto reach_behind = chord_reach(chords, allowance, -toward);
  std::vector<int> reach(size);
  std::vector<int> reached_from(size);
  for (int place = 0; place <= last; ++place) {
    at(reach, place) = step_of(at(reach_ahead, step_of(place)));
    at(reached_from, place) = step_of(at(reach_behind, step_of(place)));
  }
  // The furthest step reached by a chord from any earlier step, the earliest from any later one.
  std::vector<int> reach_before(reach);
  for (int a = 1; a <= last; ++a)
    at(reach_before, a) = std::max(at(reach_before, a), at(reach_before, a - 1));
  std::vector<int> reached_after(reached_from);
  for (int b = last - 1; b >= 0; --b)
    at(reached_after, b) = std::min(at(reached_after, b), at(reached_after, b + 1));
  // The steps node k can stand on: reached from step 0 by k chords, reaching the last step by
  // the others.
  std::vector<int> earliest(static_cast<std::size_t>(segments) + 1, 0);
  std::vector<int> latest(static_cast<std::size_t>(segments) + 1, 0);
  at(earliest, segments) = last;
  for (int k = 1; k <= segments; ++k) {
    at(latest, k) = std::min(last - (segments - k), at(reach_before, at(latest, k - 1)));
    at(earliest, segments - k) =
        std::max(segments - k, at(reached_after, at(earliest, segments - k + 1)));
  }
  // The chords from each step that can stay under the limit and end where a next node can stand,
  // listed when the step is first reached: not those to a step whose printed Output is rounded by
  // the limit or more, nor those off by as much at their middle. Their errors are measured when
  // first asked for.
  struct Chord {
    int to;
    double error;
  };
  constexpr double unmeasured = -1;
  std::vector<int> first_to(size, last + 1);
  std::vector<int> last_to(size, 0);
  for (int k = 1; k <= segments; ++k)
    for (int a = at(earliest, k - 1); a <= at(latest, k - 1); ++a) {
      at(first_to, a) = std::min(at(first_to, a), std::max(a + 1, at(earliest, k)));
      at(last_to, a) = std::max(at(last_to, a), std::min(at(reach, a), at(latest, k)));
    }
  std::vector<std::vector<Chord>> chords_from(size);
  std::vector<char> listed(size, 0);
  const auto chords_from_step = [&](int a) -> std::vector<Chord>& {
    auto& chords_of_a = at(chords_from, a);
    if (at(listed, a) != 0) return chords_of_a;
    at(listed, a) = 1;
    for (int b = at(first_to, a); b <= at(last_to, a); ++b) {
      const auto [low, high] = steps_of(a, b);
      if (chords.rounding(step_of(b)) < limit && chords.gap(low, high, (low + high) / 2) < limit)
        chords_of_a.push_back({b, unmeasured});
    }
    return chords_of_a;
  };
  const double none = std::numeric_limits<double>::infinity();
  std::vector<double> worst(size, none);
  worst[0] = 0;
  std::vector<std::vector<std::int16_t>> from(static_cast<std::size_t>(segments) + 1,
                                              std::vector<std::int16_t>(size, -1));
  for (int k = 1; k <= segments; ++k) {
    std::vector<double> next(size, none);
    auto& came_from = at(from, k);
    for (int a = at(earliest, k - 1); a <= at(latest, k - 1); ++a) {
      const double before = at(worst, a);
      if (!(before < limit)) continue;
      auto& candidates = chords_from_step(a);
      auto chord = std::lower_bound(candidates.begin(), candidates.end(), at(earliest, k),
                                    [](const Chord& c, int step) { return c.to < step; });
      for (; chord != candidates.end() && chord->to <= at(latest, k); ++chord) {
        double& reached = at(next, chord->to);
        if (!(before < reached)) continue;
        if (chord->error == unmeasured) {
          const auto [low, high] = steps_of(a, chord->to);
          chord->error = chords.error(low, high);
        }
        const double error = std::max(before, chord->error);
        if (error < reached) {
          reached = error;
          at(came_from, chord->to) = static_cast<std::int16_t>(a);
        }
      }
    }
    // No chain through this layer can be better than the limit by more than the tolerance.
    if (std::none_of(next.begin(), next.end(),
                     [&](double error) { return error < limit - tolerance; }))
      return std::nullopt;
    worst = std::move(next);
  }
  std::vector<int> nodes(static_cast<std::size_t>(segments) + 1);
  nodes.back() = last;
  for (int k = segments; k > 0; --k) at(nodes, k - 1) = at(at(from, k), at(nodes, k));
  std::transform(nodes.begin(), nodes.end(), nodes.begin(), step_of);
  if (toward < 0) std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

}  // namespace

// Starts from points placed by the curvature, evens out the errors of neighbouring chords one
// point at a time until no point moves, then moves the points to the best places near them until
// the error stops falling: among places of about the same error, the best are those whose printed
// Outputs round favourably. That table is close to the best and bounds the search of every chain
// of steps that could beat it, which finds the best. The even Inputs stay when they are as good.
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
  // A better table is searched for only while it can still be better by more than this, a
  // ten-millionth of a percent of span.
  constexpr double tolerance = 1e-9;
  std::size_t limiting = 1;
  for (std::size_t i = 2; i < nodes.size(); ++i)
    if (chords.error(nodes[i - 1], nodes[i]) > chords.error(nodes[limiting - 1], nodes[limiting]))
      limiting = i;
  const int toward = nodes[limiting - 1] + nodes[limiting] <= SampledCurve::steps ? 1 : -1;
  if (auto best = best_nodes_under(chords, segments, error - unseen, tolerance, toward)) {
    nodes = std::move(*best);
    error = chords.largest(nodes);
  }
  const auto even = even_nodes(segments);
  if (!(error < chords.largest(even) - unseen)) nodes = even;
  std::vector<double> inputs;
  for (const int node : nodes) inputs.push_back(SampledCurve::input_at(node));
  return inputs;
}

}  // namespace fillmap::analysis
