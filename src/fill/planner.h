#pragma once
// Where to read the level in a measured fill, so that a geometry fit of a few readings pins the
// tank's table down.

#include <vector>

#include "analysis/true_tank.h"

namespace fillmap::fill {

// A reading to take: when the tank holds `volume` (volume units, counted from empty), the
// instrument should read about `level` (size units, its zero at the table's datum).
struct PlannedStep {
  double volume = 0;
  double level = 0;
};

inline constexpr int min_planned_steps = 3;
inline constexpr int max_planned_steps = 200;

// The readings of a fill of the calculated tank in `steps` steps (min_planned_steps to
// max_planned_steps; others raise FitError of fill/fit.h), the first above the tank's lowest point
// and the last below its highest. Half of them stand at even steps of the level, so that every part
// of the tank is seen and the instrument's zero and the heel are pinned by the whole curve; the
// other half where the liquid surface's area changes most, in proportion to that change, since
// there the curve's bends tell the tank's dimensions: near a sphere's poles, across a cylinder's
// ends and in a cone. Where the area does not change (an upright cylinder) a reading says nothing
// that its neighbours do not.
std::vector<PlannedStep> plan_fill(const analysis::TrueTank& tank, int steps);

// The steps of `plan` still to come when the log already holds `logged` (volume units), each with
// the volume to log: its total, or with `added` its batch, the first counted from `logged`. A plan
// never rewrites what was measured, so the steps at or below it are passed over.
std::vector<PlannedStep> steps_to_log(const std::vector<PlannedStep>& plan, double logged,
                                      bool added);

}  // namespace fillmap::fill
