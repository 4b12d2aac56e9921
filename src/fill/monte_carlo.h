#pragma once
// The fitted table's uncertainty by drawing the inputs (JCGM 101), to check the GUM's linear
// propagation: the log is corrected and fitted again many times, each time with every input drawn
// around what was logged, and the table's values are worked out at the same Inputs.

#include <cstdint>
#include <optional>

#include "calibration/calibration.h"
#include "fill/fitted_fill.h"
#include "fill/uncertainty.h"

namespace fillmap::fill {

inline constexpr std::uint64_t default_seed = 20261213;

// The uncertainty of `fitted`'s table by `trials` draws: each input normal around its value with
// its standard uncertainty, the level's `gum.level` as the GUM took it, the batches each their
// own, the others the same for every row. U is the coverage factor times the values' standard
// deviation over the trials; the budget is the GUM's, which drawing does not split. A draw whose
// fit fails is left out. The trials run on every core, each from its own generator seeded by
// `seed` and its number, so that the result does not depend on how many cores there are.
TableUncertainty monte_carlo_uncertainty(const Calculation& nominal,
                                         const std::optional<Ends>& ends, const FittedFill& fitted,
                                         const TableUncertainty& gum, int trials,
                                         std::uint64_t seed, char decimal_separator);

// The largest difference between two uncertainties of one table, over ZERO, SPAN and every
// row's Output and Volume, as a fraction of the table's largest U of an Output or of a volume.
double largest_disagreement(const TableUncertainty& a, const TableUncertainty& b);

}  // namespace fillmap::fill
