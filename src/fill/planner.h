#pragma once
// Where to read the level in a measured fill, so that a geometry fit of a few readings pins the
// tank's table down.

#include <vector>

#include "analysis/true_tank.h"

namespace fillmap::fill {

// A reading to take: when the meter has let `volume` (volume units) into the tank since the first
// batch, the instrument should read about `level` (size units, its zero at the table's datum).
// The volume is counted as the log's volume column counts it, so that a plan's volumes are typed
// into the log as they stand; it is what the tank holds less the heel, the two the same for a fill
// from empty.
struct PlannedStep {
  double volume = 0;
  double level = 0;
};

inline constexpr int min_planned_steps = 3;
inline constexpr int max_planned_steps = 200;

// How far up the last reading may be, % of the full tank: by default short of the brim, where
// the batch before the last reading could overflow and the top cannot be read safely; and the
// tops a plan takes.
inline constexpr double default_plan_top_pct = 98;
inline constexpr double min_plan_top_pct = 50;
inline constexpr double max_plan_top_pct = 100;

// What a fill can reach: from the liquid already in the tank before the first batch (volume units)
// to the most the tank may hold at the last reading, % of the full tank.
struct FillReach {
  double heel = 0;
  double top_pct = default_plan_top_pct;
};

// The readings of a fill of the calculated tank in `steps` steps (min_planned_steps to
// max_planned_steps), between the heel's level and the top's: the first above the one, the last
// below the other. Half of them stand at even steps of the level, so that every part of the
// tank that is filled is seen and the instrument's zero and the heel are pinned by the whole
// curve; the other half where the liquid surface's area changes most, in proportion to that
// change, since there the curve's bends tell the tank's dimensions: near a sphere's poles, across
// a cylinder's ends and in a cone. Where the area does not change (an upright cylinder) a reading
// says nothing that its neighbours do not. Raises FitError for a number of steps outside those, a
// top outside min_plan_top_pct to max_plan_top_pct, and a heel below 0 or not below the top.
std::vector<PlannedStep> plan_fill(const analysis::TrueTank& tank, int steps,
                                   const FillReach& reach = {});

// The steps of `plan` still to come when the log already holds `logged` (volume units since the
// first batch), each with the volume to log: its total, or with `added` its batch, the first
// counted from `logged`. A plan never rewrites what was measured, so the steps at or below it are
// passed over.
std::vector<PlannedStep> steps_to_log(const std::vector<PlannedStep>& plan, double logged,
                                      bool added);

}  // namespace fillmap::fill
