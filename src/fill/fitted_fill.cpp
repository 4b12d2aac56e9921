// A measured fill worked out, as both front ends work it out.

#include "fill/fitted_fill.h"

#include "analysis/true_tank.h"
#include "fill/monte_carlo.h"

namespace fillmap::fill {

FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             char decimal_separator) {
  FittedFill fitted{
      log, read_fill_settings(texts, nominal.typed.size, decimal_separator), {}, {}, {}};
  fitted.corrected = corrected(log, fitted.settings.corrections, decimal_separator);
  fitted.fit =
      fit_fill(analysis::true_tank(nominal, ends), fitted.corrected.readings, fitted.settings.fit);
  return fitted;
}

std::optional<TableUncertainty> uncertainty_of(const Calculation& nominal,
                                               const std::optional<Ends>& ends,
                                               const FittedFill& fitted, UncertaintyMethod method,
                                               int trials, char decimal_separator) {
  if (!fitted.fit.sensitivity) return std::nullopt;
  TableUncertainty gum = table_uncertainty(
      fitted.corrected, fitted.fit, fitted.settings.fit.level_noise,
      curve_of_fit(nominal, fitted.fit), fitted.table, fitted.settings.uncertainty);
  const bool drawn = method == UncertaintyMethod::monte_carlo;
  gum.trials = drawn ? trials : check_trials;
  TableUncertainty draws = monte_carlo_uncertainty(nominal, ends, fitted, gum, gum.trials,
                                                   default_seed, decimal_separator);
  TableUncertainty& chosen = drawn ? draws : gum;
  chosen.disagreement = largest_disagreement(gum, draws);
  return chosen;
}

FittedTable table_of_fit(const Calculation& nominal, const Fit& fit, Spacing spacing) {
  return table_of_curve(nominal, curve_of_fit(nominal, fit), spacing,
                        static_cast<int>(nominal.rows.size()) - 2);
}

}  // namespace fillmap::fill
