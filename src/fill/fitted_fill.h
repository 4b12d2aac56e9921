#pragma once
// A measured fill worked out from its log and settings, as fillmap-table and the window's Fill
// page both work it out, so that both give the same digits.

#include <optional>

#include "calibration/calibration.h"
#include "fill/corrections.h"
#include "fill/fill_log.h"
#include "fill/fill_settings.h"
#include "fill/fit.h"
#include "fill/fitted_table.h"
#include "fill/planner.h"

namespace fillmap::fill {

// The log and its settings, the corrected log, the fit and the fitted tank's table.
struct FittedFill {
  FillLog log;
  FillSettings settings;
  CorrectedLog corrected;
  Fit fit;
  FittedTable table;
};

// Fits the log with the settings `texts` to the tank calculated as `nominal` (a calculation whose
// tank is known, its dished ends of the proportions `ends`); the table is left to
// table_of_fit, as what is asked of a fit may be something else. Raises FillLogError for a
// log or setting that is not what it should be, FitError for a fit refused.
FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             char decimal_separator);

// What is wrong with `fitted`'s log or fit (diagnose of fill/diagnostics.h), a fit to the tank
// calculated as `nominal`, into fitted.fit.diagnostics. It fits every other set of the dimensions
// the tank lets free: a step of its own, taken where the fit is shown, not where it is only used.
void diagnose_fill(FittedFill& fitted, const Calculation& nominal, const std::optional<Ends>& ends);

// The uncertainty of `fitted`'s table, which table_of_fit made for the tank calculated as
// `nominal` (with dished ends of the proportions `ends`), by `method` and checked by the other:
// Monte Carlo by `trials` draws, checked by the GUM; the GUM checked by check_trials draws.
// None for the monotone fit, whose curve has no parameters to be uncertain of.
std::optional<TableUncertainty> uncertainty_of(const Calculation& nominal,
                                               const std::optional<Ends>& ends,
                                               const FittedFill& fitted, UncertaintyMethod method,
                                               int trials, char decimal_separator);

// The largest U (GUM, k = 2) between the rows of the table that a geometry fit of a planned fill
// (plan_fill) of `steps` readings within `reach` of the tank calculated as `nominal` gives, % of
// span, for the settings `texts` (their level noise, uncertainties and freed dimensions) and
// Inputs of `spacing`. The readings are the plan's, as if read without error, counted from the
// first. None where the fit refuses so few readings.
std::optional<double> planned_uncertainty_pct(const Calculation& nominal,
                                              const std::optional<Ends>& ends,
                                              const SettingTexts& texts, Spacing spacing, int steps,
                                              const FillReach& reach, char decimal_separator);

// The fewest readings of a planned fill within `reach` whose table is within `target_pct`
// (planned_uncertainty_pct); none where even max_planned_steps are not.
std::optional<int> readings_for_uncertainty(const Calculation& nominal,
                                            const std::optional<Ends>& ends,
                                            const SettingTexts& texts, Spacing spacing,
                                            double target_pct, const FillReach& reach,
                                            char decimal_separator);

// The fitted tank's table of the nominal table's points, Inputs of `spacing`. Raises
// analysis::Refused for a table refused.
FittedTable table_of_fit(const Calculation& nominal, const Fit& fit, Spacing spacing);

}  // namespace fillmap::fill
