#pragma once
// The instrument's table of a tank as a measured fill found it: the same columns, texts and
// formats as the table of the tank as typed, its volumes from the fitted curve. The table keeps
// the instrument's view: h1 and h2 are readings of the instrument, the volumes what the tank holds
// there.

#include <functional>

#include "analysis/check.h"
#include "calibration/calibration.h"

namespace fillmap::fill {

struct FittedTable {
  Calculation table;
  // The instrument's straight lines through the table's printed points against the fitted curve.
  analysis::LargestError interpolation_error;
};

// The table of `points` points, Inputs of `spacing`, of the tank calculated as `nominal` (a
// calculation whose tank is known) whose volume at an instrument level is `volume_at` (volume
// units). Refuses (analysis::Refused) a curve that holds no more at h2 than at h1; whatever
// `volume_at` raises for a level it cannot answer leaves as it is.
FittedTable fitted_table(const Calculation& nominal,
                         const std::function<double(double level)>& volume_at, Spacing spacing,
                         int points);

}  // namespace fillmap::fill
