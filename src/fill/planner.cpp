// The fill planner: readings placed evenly in a level coordinate that runs faster where the
// liquid surface's area changes.

#include "fill/planner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "exact/exact.h"
#include "fill/fill_log.h"
#include "fill/fit.h"
#include "platform/conversions.h"
#include "vocabulary/vocabulary.h"

namespace fillmap::fill {

namespace {

// The reach's height in cells, fine enough that the largest plan puts five cells between two
// readings where the area is constant.
constexpr int cells = 2000;
// The readings spread evenly in level; the rest follow the area's change.
constexpr double even_share = 0.5;

// The surface's mean area in each cell of the height from `bottom`: the cell's volume over its
// height.
std::vector<double> cell_areas(const exact::Tank& tank, double bottom, double width) {
  std::vector<double> areas(cells);
  double below = exact::volume_below(tank, bottom);
  for (int c = 0; c < cells; ++c) {
    const double above = exact::volume_below(tank, bottom + (c + 1) * width);
    areas[static_cast<std::size_t>(c)] = (above - below) / width;
    below = above;
  }
  return areas;
}

// The planning coordinate at the cells' boundaries, from 0 at the bottom to 1 at the top: each
// cell's share of the even part, and its share of the area's total change, half of each step
// between neighbouring cells counted to either.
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

// The level at which the tank holds `volume` (volume units).
double level_of(const analysis::TrueTank& tank, double volume) {
  return exact::level_for_volume(tank.shape, volume / tank.unit_factor);
}

}  // namespace

std::vector<PlannedStep> plan_fill(const analysis::TrueTank& tank, int steps,
                                   const FillReach& reach) {
  if (steps < min_planned_steps || steps > max_planned_steps)
    throw FitError("A fill is planned in " + std::to_string(min_planned_steps) + " to " +
                   std::to_string(max_planned_steps) + " steps, not " + std::to_string(steps) +
                   ".");
  const char separator = format_settings().decimal_separator;
  const std::string top_text = number_text(reach.top_pct, separator) + " % of the full tank";
  if (!(reach.top_pct >= min_plan_top_pct && reach.top_pct <= max_plan_top_pct))
    throw FitError("The plan's top of " + top_text + " must lie between " +
                   number_text(min_plan_top_pct, separator) + " and " +
                   number_text(max_plan_top_pct, separator) + " %.");
  const double top = reach.top_pct / 100 * tank.full();
  if (!(reach.heel >= 0 && reach.heel < top))
    throw FitError("The heel must be 0 or more and below the plan's top, " + top_text + " (" +
                   number_text(top, separator, shown_decimals) + " " + tank.volume_unit + ").");
  const double bottom = level_of(tank, reach.heel);
  const double width = (level_of(tank, top) - bottom) / cells;
  const std::vector<double> coordinate = plan_coordinate(cell_areas(tank.shape, bottom, width));
  std::vector<PlannedStep> plan;
  std::size_t c = 0;
  for (int k = 0; k < steps; ++k) {
    // Each reading in the middle of its share of the coordinate: the first above the heel, the
    // last below the top.
    const double target = (k + 0.5) / steps * coordinate.back();
    while (coordinate[c + 1] < target) ++c;
    const double within = (target - coordinate[c]) / (coordinate[c + 1] - coordinate[c]);
    const double level = bottom + (static_cast<double>(c) + within) * width;
    plan.push_back({tank.volume_at(level) - reach.heel, level});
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
