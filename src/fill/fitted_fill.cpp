// A measured fill worked out, as both front ends work it out.

#include "fill/fitted_fill.h"

#include "analysis/true_tank.h"
#include "fill/diagnostics.h"
#include "fill/monte_carlo.h"

namespace fillmap::fill {

// Runs three steps in an order each one depends on. First it reads the settings texts with the
// tank's typed size and the decimal separator. Then it corrects the log with those settings'
// corrections, and last it fits the corrected readings. The table is left empty.
FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             char decimal_separator) {
  // The three empty braces leave corrected, fit and table default-built until the steps below fill
  // them in.
  FittedFill fitted{
      log, read_fill_settings(texts, nominal.typed.size, decimal_separator), {}, {}, {}};
  fitted.corrected = corrected(log, fitted.settings.corrections, decimal_separator);
  // The draws of the uncertainty keep the log's decision, and with it the parameters.
  fitted.settings.fit.own_heels = fitted.corrected.own_heels;
  // The true tank is rebuilt from nominal and ends here; diagnose_fill builds it the same way, so
  // both see the same geometry.
  fitted.fit =
      fit_fill(analysis::true_tank(nominal, ends), fitted.corrected.readings, fitted.settings.fit);
  return fitted;
}

void diagnose_fill(FittedFill& fitted, const Calculation& nominal,
                   const std::optional<Ends>& ends) {
  // Needs a FittedFill already filled by fit_measured_fill, as it reads the corrected readings and
  // the fit; it only overwrites fit.diagnostics.
  fitted.fit.diagnostics = diagnose(analysis::true_tank(nominal, ends), fitted.corrected.readings,
                                    fitted.settings.fit, fitted.fit, nominal.typed);
}

std::optional<TableUncertainty> uncertainty_of(const Calculation& nominal,
                                               const std::optional<Ends>& ends,
                                               const FittedFill& fitted, UncertaintyMethod method,
                                               int trials, char decimal_separator) {
  // Checked first, so a fit without sensitivity returns none before any GUM or draw is computed.
  if (!fitted.fit.sensitivity) return std::nullopt;
  TableUncertainty gum = table_uncertainty(
      fitted.corrected, fitted.fit, fitted.settings.fit.level_noise,
      curve_of_fit(nominal, fitted.fit), fitted.table, fitted.settings.uncertainty);
  const bool drawn = method == UncertaintyMethod::monte_carlo;
  // Both estimates are always computed. With Monte Carlo the caller's trials are drawn; with the
  // GUM, check_trials draws only check it. The trial count is stored on gum before the draws read
  // it.
  gum.trials = drawn ? trials : check_trials;
  TableUncertainty draws = monte_carlo_uncertainty(nominal, ends, fitted, gum, gum.trials,
                                                   default_seed, decimal_separator);
  // A reference into whichever local was chosen; the disagreement is stored on it and the return
  // copies it out.
  TableUncertainty& chosen = drawn ? draws : gum;
  chosen.disagreement = largest_disagreement(gum, draws);
  return chosen;
}

std::optional<double> planned_uncertainty_pct(const Calculation& nominal,
                                              const std::optional<Ends>& ends,
                                              const SettingTexts& texts, Spacing spacing, int steps,
                                              const FillReach& reach, char decimal_separator) {
  const std::vector<PlannedStep> plan = plan_fill(analysis::true_tank(nominal, ends), steps, reach);
  // Counted from the first reading, as a log counts: the liquid below it is the heel.
  FillLog log{{"level", "volume"}, {}, false};
  // Volumes are counted from the first planned step, so plan volumes 120, 500, 900 become 0, 380,
  // 780.
  for (const PlannedStep& step : plan)
    log.rows.push_back(
        {number_text(step.level, '.'), number_text(step.volume - plan.front().volume, '.')});
  FittedFill fitted;
  try {
    fitted = fit_measured_fill(log, texts, nominal, ends, decimal_separator);
  } catch (const FitError&) {
    return std::nullopt;
  } catch (const FillLogError&) {
    return std::nullopt;  // fewer readings than any fit takes
  }
  // Set before the uncertainty, which reads fitted.table.
  fitted.table = table_of_fit(nominal, fitted.fit, spacing);
  // Settings that pick a fit without sensitivity raise here rather than return none.
  if (!fitted.fit.sensitivity) throw FitError("Only the geometry fit's table has an uncertainty.");
  return table_uncertainty(fitted.corrected, fitted.fit, fitted.settings.fit.level_noise,
                           curve_of_fit(nominal, fitted.fit), fitted.table,
                           fitted.settings.uncertainty)
      .largest_pct;
}

std::optional<int> readings_for_uncertainty(const Calculation& nominal,
                                            const std::optional<Ends>& ends,
                                            const SettingTexts& texts, Spacing spacing,
                                            double target_pct, const FillReach& reach,
                                            char decimal_separator) {
  const auto within = [&](int steps) {
    const std::optional<double> pct =
        planned_uncertainty_pct(nominal, ends, texts, spacing, steps, reach, decimal_separator);
    // A refused fit (none) counts as not within the target.
    return pct && *pct <= target_pct;
  };
  // More readings pin the tank down more closely: halving finds the fewest.
  int low = min_planned_steps, high = max_planned_steps;
  // Rules out the case where no count in range works, so the search below always ends on a count
  // that meets the target.
  if (!within(high)) return std::nullopt;
  // Relies on the uncertainty never rising with more readings. With bounds 4 and 20, the middle is
  // 12: if 12 is within, high becomes 12, otherwise low becomes 13, until the two meet.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (within(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return high;
}

FittedTable table_of_fit(const Calculation& nominal, const Fit& fit, Spacing spacing) {
  return table_of_curve(nominal, curve_of_fit(nominal, fit), spacing,
                        static_cast<int>(nominal.rows.size()) - 2);
}

}  // namespace fillmap::fill
