#include "fill/fit_texts.h"

#include <algorithm>
#include <cmath>

#include "calibration/table_description.h"
#include "platform/conversions.h"

namespace fillmap::fill {

namespace {

// A standard error in two significant digits, or "-" where the readings do not give one.
std::string error_text(double value) {
  if (!std::isfinite(value)) return "-";
  const int decimals =
      value > 0 ? std::clamp(1 - static_cast<int>(std::floor(std::log10(value))), 0, 12) : 0;
  return FloatToStrF(value, shown_digits, decimals);
}

}  // namespace

FitTexts fit_texts(const std::vector<std::string>& corrections, const Fit& fit,
                   const FittedTable& table, const TankTexts& typed) {
  const LevelUnit unit = level_unit(typed.size);
  const auto level_text = [&](double level) {
    return FloatToStrF(level * unit.per_size_unit, shown_digits, 1) + ' ' + unit.name;
  };
  FitTexts lines;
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
  lines.rows.push_back({level_title(typed.size), title_with_unit(volume_column, typed.volume),
                        "Fitted (" + typed.volume + ')',
                        std::string("Residual (") + unit.name + ')', "Residual (% of full)",
                        "Excluded"});
  for (const FittedRow& row : fit.rows)
    lines.rows.push_back({fixed_text(row.level), fixed_text(row.volume),
                          fixed_text(row.fitted_volume),
                          FloatToStrF(row.residual_level * unit.per_size_unit, shown_digits, 1),
                          fixed_text(row.residual_pct), row.excluded ? "yes" : ""});
  lines.corrections = corrections;
  const analysis::LargestError& error = table.interpolation_error;
  lines.interpolation_error =
      "The instrument's lines stray up to " + fixed_text(std::abs(error.error_pct)) +
      " % of span from the fitted curve, at Input " + fixed_text(error.at_input) + '.';
  lines.verdict = fit.verdict;
  return lines;
}

std::vector<std::string> FitTexts::sentences() const {
  std::vector<std::string> all = corrections;
  all.push_back(interpolation_error);
  if (!verdict.empty()) all.push_back(verdict);
  return all;
}

}  // namespace fillmap::fill
