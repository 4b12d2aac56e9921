#include "fill/fit_texts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

// A level in the level unit, to a tenth, as the residuals are told.
std::string level_figure(double level, const LevelUnit& unit) {
  return FloatToStrF(level * unit.per_size_unit, shown_digits, 1);
}

const ParameterLabel& label_of(const std::string& name) {
  for (const ParameterLabel& label : parameter_labels)
    if (name == label.name) return label;
  throw std::logic_error("no label for the parameter " + name);
}

std::string unit_text(ParameterUnit unit, const TankTexts& typed) {
  switch (unit) {
    case ParameterUnit::level:
      return level_unit(typed.size).name;
    case ParameterUnit::volume:
      return typed.volume;
    case ParameterUnit::size:
      return typed.size;
    case ParameterUnit::degrees:
      break;
  }
  return "degrees";
}

// A parameter under its label and unit. The instrument's zero is a level, told as the residuals
// are; the others keep the figures of the tank as typed.
TextRow parameter_row(const Parameter& p, const TankTexts& typed) {
  const ParameterLabel& label = label_of(p.name);
  const std::string title = label.label + (" (" + unit_text(label.unit, typed) + ')');
  if (label.unit != ParameterUnit::level)
    return {title, fixed_text(p.nominal), fixed_text(p.fitted), error_text(p.standard_error)};
  const LevelUnit unit = level_unit(typed.size);
  return {title, level_figure(p.nominal, unit), level_figure(p.fitted, unit),
          error_text(p.standard_error * unit.per_size_unit)};
}

}  // namespace

std::string level_text(double level, const LevelUnit& unit) {
  return level_figure(level, unit) + ' ' + unit.name;
}

std::string off_fit_mark() { return "> " + std::to_string(off_fit_noises) + "x noise"; }

FitTexts fit_texts(const std::vector<std::string>& corrections, const Fit& fit,
                   const FittedTable& table, const TankTexts& typed) {
  const LevelUnit unit = level_unit(typed.size);
  FitTexts lines;
  lines.title = std::string("Fit to the measured fill: ") + word_of(fit_mode_choices, fit.mode);
  lines.rms = {"RMS residual", level_text(fit.rms_level, unit) + " = " + fixed_text(fit.rms_pct) +
                                   " % of the full tank"};
  lines.largest = {"Largest residual", level_text(fit.max_level, unit) + " = " +
                                           fixed_text(fit.max_pct) + " % of the full tank"};
  if (!fit.parameters.empty()) {
    lines.parameters.push_back({"Parameter", "Nominal", "Fitted", "Standard error"});
    for (const Parameter& p : fit.parameters) lines.parameters.push_back(parameter_row(p, typed));
  }
  lines.rows.push_back({level_title(typed.size), title_with_unit(volume_column, typed.volume),
                        "Fitted (" + typed.volume + ')',
                        std::string("Residual (") + unit.name + ')', "Residual (% of full)",
                        "Excluded", "Off the fit"});
  for (const FittedRow& row : fit.rows)
    lines.rows.push_back({fixed_text(row.level), fixed_text(row.volume),
                          fixed_text(row.fitted_volume), level_figure(row.residual_level, unit),
                          fixed_text(row.residual_pct), row.excluded ? "yes" : "",
                          row.off_fit ? off_fit_mark() : ""});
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
