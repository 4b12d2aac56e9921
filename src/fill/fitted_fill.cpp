// A measured fill worked out, as both front ends work it out.

#include "fill/fitted_fill.h"

#include "analysis/true_tank.h"

namespace fillmap::fill {

FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             char decimal_separator) {
  const FillSettings settings = read_fill_settings(texts, nominal.typed.size, decimal_separator);
  FittedFill fitted{corrected(log, settings.corrections, decimal_separator), {}, {}, 0, {}};
  fitted.fit =
      fit_fill(analysis::true_tank(nominal, ends), fitted.corrected.readings, settings.fit);
  fitted.level_noise = settings.fit.level_noise;
  fitted.uncertainty_inputs = settings.uncertainty;
  return fitted;
}

std::optional<TableUncertainty> uncertainty_of(const Calculation& nominal,
                                               const FittedFill& fitted) {
  if (!fitted.fit.sensitivity) return std::nullopt;
  return table_uncertainty(fitted.corrected, fitted.fit, fitted.level_noise,
                           curve_of_fit(nominal, fitted.fit), fitted.table,
                           fitted.uncertainty_inputs);
}

FittedTable table_of_fit(const Calculation& nominal, const Fit& fit, Spacing spacing) {
  return table_of_curve(nominal, curve_of_fit(nominal, fit), spacing,
                        static_cast<int>(nominal.rows.size()) - 2);
}

}  // namespace fillmap::fill
