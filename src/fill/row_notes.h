#pragma once
// What is said beside each row of a measured fill's log while it is typed: where the reading
// should be about before any fit, and, once the tank is fitted, how far the reading is off the
// fit and whether that is more than the instrument's noise explains.

#include <optional>
#include <vector>

#include "analysis/true_tank.h"
#include "fill/fill_log.h"
#include "fill/fit.h"

namespace fillmap::fill {

struct RowNote {
  // The level (size units) the nominal tank, full from the first batch on, shows at the row's
  // total: none where the volume is not a number yet, or where it lies outside the tank.
  std::optional<double> predicted;
  bool outside_tank = false;
  // The reading's level residual off the fit (size units), and FittedRow::off_fit; none for a
  // row the fit did not take.
  std::optional<double> residual;
  bool off_fit = false;
};

// A note for each row of `log`, its totals as logged_totals reads them. `fit`, when there is
// one, is the fit of the log's first rows, the rows that have been read. Raises FillLogError for
// a log whose header checked_columns refuses.
std::vector<RowNote> row_notes(const analysis::TrueTank& nominal, const FillLog& log,
                               char decimal_separator, const Fit* fit);

}  // namespace fillmap::fill
