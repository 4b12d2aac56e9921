#pragma once
// The instrument's table of a tank as a measured fill found it: the same columns, texts and
// formats as the table of the tank as typed, its volumes from the fitted curve. The table keeps
// the instrument's view: h1 and h2 are readings of the instrument, the volumes what the tank holds
// there.

#include <string>

#include "analysis/check.h"
#include "analysis/true_tank.h"
#include "calibration/calibration.h"
#include "fill/fit.h"

namespace fillmap::fill {

struct FittedTable {
  Calculation table;
  // The instrument's straight lines through the table's printed points against the fitted curve.
  analysis::LargestError interpolation_error;
};

// The fitted curve between the signal levels: h1 and h2 as typed for the tank calculated as
// `nominal` are readings of the instrument, but "min" and "max" stand for the fitted tank's
// bottom and top (Fit::table_bottom and table_top).
analysis::VolumeCurve curve_of_fit(const Calculation& nominal, const Fit& fit);

// What the fitted tank holds by the instrument's level, in the volume unit `volume_unit`, where
// the fit knows it: for its strapping chart and the level for a volume.
analysis::Contents contents_of(const Fit& fit, const std::string& volume_unit);

// The table of `points` points, Inputs of `spacing`, of `curve` (levels in size units, volumes in
// the volume unit) in the columns and texts of the tank calculated as `nominal` (a calculation
// whose tank is known). Refuses (analysis::Refused) a curve that holds no more at h2 than at h1;
// whatever the curve raises for a level it cannot answer leaves as it is.
FittedTable table_of_curve(const Calculation& nominal, const analysis::VolumeCurve& curve,
                           Spacing spacing, int points);

}  // namespace fillmap::fill
