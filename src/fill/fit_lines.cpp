// The fit to a measured fill in the words and cells both front ends show.

#include "fill/fit_lines.h"

#include <algorithm>
#include <cmath>

#include "analysis/true_tank.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"

namespace fillmap::fill {

// Settings are read first because the corrections need them. The fit then takes the corrected
// readings against the true tank built from the nominal calculation and the ends. The table is
// built last, from the curve of that fit.
FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             Spacing spacing, char decimal_separator) {
  const FillSettings settings = read_fill_settings(texts, nominal.typed.size, decimal_separator);
  // Only the corrected log is filled at construction; the fit and the table start empty and are
  // assigned below.
  FittedFill fitted{corrected(log, settings.corrections, decimal_separator), {}, {}};
  fitted.fit =
      fit_fill(analysis::true_tank(nominal, ends), fitted.corrected.readings, settings.fit);
  fitted.table = fitted_table(nominal, fitted_curve(nominal, fitted.fit), spacing,
                              static_cast<int>(nominal.rows.size()) - 2);
  return fitted;
}

LevelUnit level_unit(const std::string& size_unit) {
  // The inch unit (12 per size unit) is chosen only when the size unit equals size_units[1]; any
  // other unit gets millimetres at 1000 per unit. For example, 0.0123 size units becomes 12.3 mm.
  return size_unit == size_units[1] ? LevelUnit{"in", 12} : LevelUnit{"mm", 1000};
}

std::string error_text(double value) {
  if (!std::isfinite(value)) return "-";
  // Two significant digits: 250 gives 1 - 2 = -1, which is clamped to 0 decimals, and 0.0347 gives
  // 3 decimals.
  const int decimals =
      value > 0 ? std::clamp(1 - static_cast<int>(std::floor(std::log10(value))), 0, 12) : 0;
  return FloatToStrF(value, shown_digits, decimals);
}

FitLines fit_lines(const FittedFill& fitted, const TankTexts& typed) {
  const Fit& fit = fitted.fit;
  const LevelUnit unit = level_unit(typed.size);
  // Levels are scaled to the level unit and shown with one decimal.
  const auto level_text = [&](double level) {
    return FloatToStrF(level * unit.per_size_unit, shown_digits, 1) + ' ' + unit.name;
  };
  FitLines lines;
  lines.head = {{},
                {std::string("Fit to the measured fill: ") + word_of(fit_mode_choices, fit.mode)},
                {"RMS residual", level_text(fit.rms_level) + " = " + fixed_text(fit.rms_pct) +
                                     " % of the full tank"},
                {"Largest residual", level_text(fit.max_level) + " = " + fixed_text(fit.max_pct) +
                                         " % of the full tank"}};
  if (!fit.parameters.empty()) {
    lines.parameters.push_back({"Parameter", "Nominal", "Fitted", "Standard error"});
    for (const Parameter& p : fit.parameters)
      lines.parameters.push_back(
          {p.name, fixed_text(p.nominal), fixed_text(p.fitted), error_text(p.standard_error)});
  }
  lines.rows.push_back(
      {title_with_unit(height_column, typed.size).replace(0, 6, "Level"),
       title_with_unit(volume_column, typed.volume), "Fitted (" + typed.volume + ')',
       std::string("Residual (") + unit.name + ')', "Residual (% of full)", "Excluded"});
  // Each reading's residual level is scaled like the head's levels, and an excluded reading is
  // marked "yes".
  for (const FittedRow& row : fit.rows)
    lines.rows.push_back({fixed_text(row.level), fixed_text(row.volume),
                          fixed_text(row.fitted_volume),
                          FloatToStrF(row.residual_level * unit.per_size_unit, shown_digits, 1),
                          fixed_text(row.residual_pct), row.excluded ? "yes" : ""});
  // The sentences are the corrections, then the interpolation error, then the verdict, which is
  // added only when the fit gave one.
  lines.sentences = fitted.corrected.corrections;
  const analysis::LargestError& error = fitted.table.interpolation_error;
  // The sign of the error is dropped, so the sentence states only its size.
  lines.sentences.push_back(
      "The instrument's lines stray up to " + fixed_text(std::abs(error.error_pct)) +
      " % of span from the fitted curve, at Input " + fixed_text(error.at_input) + '.');
  if (!fit.verdict.empty()) lines.sentences.push_back(fit.verdict);
  return lines;
}

}  // namespace fillmap::fill
