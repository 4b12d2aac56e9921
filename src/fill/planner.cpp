// The fill planner: readings placed evenly in a level coordinate that runs faster where the
// liquid surface's area changes.

#include "fill/planner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "exact/exact.h"
#include "fill/fit.h"

namespace fillmap::fill {

namespace {

// The tank's height in cells, fine enough that the largest plan puts five cells between two
// readings where the area is constant.
constexpr int cells = 2000;
// The readings spread evenly in level; the rest follow the area's change.
constexpr double even_share = 0.5;

// The surface's mean area in each cell of the height: the cell's volume over its height.
std::vector<double> cell_areas(const exact::Tank& tank, double lowest, double width) {
  std::vector<double> areas(cells);
  double below = 0;
  for (int c = 0; c < cells; ++c) {
    const double above = exact::volume_below(tank, lowest + (c + 1) * width);
    areas[static_cast<std::size_t>(c)] = (above - below) / width;
    below = above;
  }
  return areas;
}

// The planning coordinate at the cells' boundaries, from 0 at the lowest point to 1 at the
// highest: each cell's share of the even part, and its share of the area's total change, half
// of each step between neighbouring cells counted to either.
std::vector<double> plan_coordinate(const std::vector<double>& areas) {
  std::vector<double> change(areas.size(), 0);
  double total_change = 0;
  for (std::size_t c = 0; c + 1 < areas.size(); ++c) {
    const double step = std::abs(areas[c + 1] - areas[c]);
    change[c] += step / 2;
    change[c + 1] += step / 2;
    total_change += step;
  }
  // A tank whose area does not change beyond the rounding of its volumes takes every reading
  // evenly.
  const double largest = *std::max_element(areas.begin(), areas.end());
  const bool changes = total_change > 1e-6 * largest;
  const double even = changes ? even_share : 1;
  const double per_change = changes ? (1 - even_share) / total_change : 0;
  std::vector<double> coordinate = {0};
  for (std::size_t c = 0; c < areas.size(); ++c)
    coordinate.push_back(coordinate.back() + even / cells + per_change * change[c]);
  return coordinate;
}

}  // namespace

std::vector<PlannedStep> plan_fill(const analysis::TrueTank& tank, int steps) {
  if (steps < min_planned_steps || steps > max_planned_steps)
    throw FitError("A fill is planned in " + std::to_string(min_planned_steps) + " to " +
                   std::to_string(max_planned_steps) + " steps, not " + std::to_string(steps) +
                   ".");
  const exact::Extent extent = exact::extent(tank.shape);
  const double width = (extent.highest - extent.lowest) / cells;
  const std::vector<double> coordinate =
      plan_coordinate(cell_areas(tank.shape, extent.lowest, width));
  std::vector<PlannedStep> plan;
  std::size_t c = 0;
  for (int k = 0; k < steps; ++k) {
    // Each reading in the middle of its share of the coordinate: the first above the lowest
    // point, the last below the highest.
    const double target = (k + 0.5) / steps * coordinate.back();
    while (coordinate[c + 1] < target) ++c;
    const double within = (target - coordinate[c]) / (coordinate[c + 1] - coordinate[c]);
    const double level = extent.lowest + (static_cast<double>(c) + within) * width;
    plan.push_back({tank.volume_at(level), level});
  }
  return plan;
}

std::vector<PlannedStep> steps_to_log(const std::vector<PlannedStep>& plan, double logged,
                                      bool added) {
  std::vector<PlannedStep> steps;
  double before = logged;
  for (const PlannedStep& step : plan) {
    if (!(step.volume > before)) continue;
    steps.push_back({added ? step.volume - before : step.volume, step.level});
    before = step.volume;
  }
  return steps;
}

}  // namespace fillmap::fill
