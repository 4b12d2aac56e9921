/*
 * Turns a fit, its fitted table and the table's uncertainty into strings and cell rows. fit_texts
 * builds the title, the residual lines, one parameter row per parameter through label_of and
 * unit_text, and one row per logged reading. uncertainty_texts sets each uncertainty beside the
 * fitted table's own cells and judges it against the largest of its column. Levels are shown in
 * the level unit that level_unit picks for the typed size unit. FitTexts::sentences then joins the
 * corrections, the interpolation error and the diagnostics in that order.
 */
#include "fill/fit_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "calibration/table_description.h"
#include "platform/conversions.h"

namespace fillmap::fill {

namespace {

// A standard error in two significant digits, or "-" where the readings do not give one.
std::string error_text(double value) {
  if (!std::isfinite(value)) return "-";
  // Two significant digits means one decimal past the leading digit: 1.2 has floor(log10) 0, so 1
  // decimal gives "1.2", while 0.0347 gives 3 decimals. Zero or a negative value takes 0 decimals.
  const int decimals =
      value > 0 ? std::clamp(1 - static_cast<int>(std::floor(std::log10(value))), 0, 12) : 0;
  return FloatToStrF(value, shown_digits, decimals);
}

// A level in the level unit, to a tenth, as the residuals are told.
std::string level_figure(double level, const LevelUnit& unit) {
  // Scales size units to the level unit, so 0.0123 at 1000 per size unit becomes "12.3".
  return FloatToStrF(level * unit.per_size_unit, shown_digits, 1);
}

// A parameter's label and unit; a later run's heel is labelled with the run's number.
std::pair<std::string, ParameterUnit> label_of(const std::string& name) {
  // A name that begins with later_heel_name carries its run number as a suffix: the prefix
  // followed by 3 becomes "Liquid before run 3's first batch", in volume units. Any other name
  // must appear in parameter_labels, or a logic_error is thrown, so every name a fit produces
  // needs an entry there.
  const std::string_view later_heel = later_heel_name;
  if (name.starts_with(later_heel))
    return {"Liquid before run " + name.substr(later_heel.size()) + "'s first batch",
            ParameterUnit::volume};
  for (const ParameterLabel& label : parameter_labels)
    if (name == label.name) return {label.label, label.unit};
  throw std::logic_error("no label for the parameter " + name);
}

std::string unit_text(ParameterUnit unit, const TankTexts& typed) {
  // Degrees, and any value the switch does not list, fall through to the final return.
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
  const auto [label, unit_of_label] = label_of(p.name);
  const std::string title = label + " (" + unit_text(unit_of_label, typed) + ')';
  // Parameters that are not levels are shown as computed. A level parameter has its nominal value,
  // fitted value and standard error all multiplied by per_size_unit, so that all three read in the
  // same unit.
  if (unit_of_label != ParameterUnit::level)
    return {title, fixed_text(p.nominal), fixed_text(p.fitted), error_text(p.standard_error)};
  const LevelUnit unit = level_unit(typed.size);
  return {title, level_figure(p.nominal, unit), level_figure(p.fitted, unit),
          error_text(p.standard_error * unit.per_size_unit)};
}

}  // namespace

std::string parameter_label(const std::string& name) { return label_of(name).first; }

std::string level_text(double level, const LevelUnit& unit) {
  return level_figure(level, unit) + ' ' + unit.name;
}

// The mark is built from off_fit_noises, so changing that constant changes the wording in every
// table.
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
  // Seven header cells, which match the seven cells pushed for each reading below.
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
  // Only each diagnostic's text is kept.
  for (const Diagnostic& diagnostic : fit.diagnostics) lines.diagnostics.push_back(diagnostic.text);
  return lines;
}

namespace {

// An uncertainty to two significant digits, as uncertainties are stated. The table's are worked
// out to about six digits of `largest`, the largest of their kind (by the central differences of
// volume_gradient): one below a millionth of it, such as the U of the span of a tank whose
// dimensions are not freed, is the arithmetic's rounding and is told as 0.
std::string uncertainty_figure(double value, double largest = 0) {
  // The negated test also catches NaN, zero and negative values, which go to number_text with no
  // decimals.
  if (!(value > 0)) return number_text(value, '.', 0);
  // With largest 500, a value of 0.0002 falls below 0.0005 and is shown as "0". With the default
  // largest of 0 this branch is never taken.
  if (value < 1e-6 * largest) return "0";
  // Rounded first, so that 0.000999 is told as 0.0010.
  char digits[32];
  // The general format at precision 2 gives, for example, "0.035" for 0.0347 or "3.5e+02" for 347.
  // Reading the text back yields the rounded value, whose decimals are then worked out again: 350
  // gets max(0, 1-2) = 0 decimals and is shown as "350".
  const char* const end =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general, 2).ptr;
  double rounded = 0;
  std::from_chars(digits, end, rounded);
  return number_text(rounded, '.',
                     std::max(0, 1 - static_cast<int>(std::floor(std::log10(rounded)))));
}

// An input's standard uncertainty in its setting's unit, the level's in the level unit.
std::string budget_figure(const BudgetLine& line, const std::string& size_unit) {
  // Only level inputs pass through uncertainty_figure in the level unit. Other inputs use
  // number_text's default format and the setting's own unit.
  const SettingDescription& input = setting_description(line.input);
  if (input.unit == SettingUnit::level) {
    const LevelUnit unit = level_unit(size_unit);
    return uncertainty_figure(line.standard_uncertainty * unit.per_size_unit) + ' ' + unit.name;
  }
  return number_text(line.standard_uncertainty, '.') + ' ' + unit_text(input.unit, size_unit);
}

}  // namespace

UncertaintyTexts uncertainty_texts(const TableUncertainty& uncertainty, const FittedTable& table,
                                   const TankTexts& typed) {
  UncertaintyTexts texts;
  // k is formatted once and reused in the title and in the sentences.
  const std::string k = number_text(coverage_factor, '.');
  const bool drawn = uncertainty.method == UncertaintyMethod::monte_carlo;
  const std::string trials = std::to_string(uncertainty.trials);
  texts.title = "Expanded uncertainty (k = " + k + ")" +
                (drawn ? ", by " + trials + " Monte Carlo draws" : std::string());
  const std::string volume_unit = ' ' + typed.volume;
  // Maxima are taken column by column, so a tiny U in one column is judged only against the
  // largest U of that same column.
  TableUncertainty::Row largest;
  for (const TableUncertainty::Row& u : uncertainty.rows)
    largest = {std::max(largest.output, u.output), std::max(largest.volume, u.volume),
               std::max(largest.volume_pct, u.volume_pct)};
  texts.zero = {"U of Zero", uncertainty_figure(uncertainty.zero, largest.volume) + volume_unit};
  texts.span = {"U of Span", uncertainty_figure(uncertainty.span, largest.volume) + volume_unit};
  texts.rows.push_back({"Point", "Output (norm)", "U (norm)",
                        title_with_unit(volume_column, typed.volume), "U (" + typed.volume + ')',
                        "U (% of span)"});
  // Rows are matched by index, so the table needs at least as many rows as the uncertainty has.
  // Cells 0, 2 and 4 of each table row are reused, so the point, the output and the volume read
  // exactly as the table prints them.
  for (std::size_t i = 0; i < uncertainty.rows.size(); ++i) {
    const TableRow& row = table.table.rows[i];
    const TableUncertainty::Row& u = uncertainty.rows[i];
    texts.rows.push_back({row.texts[0], row.texts[2], uncertainty_figure(u.output, largest.output),
                          row.texts[4], uncertainty_figure(u.volume, largest.volume),
                          uncertainty_figure(u.volume_pct, largest.volume_pct)});
  }
  texts.budget.push_back({"Input", "Standard uncertainty", "Share (%)"});
  for (const BudgetLine& line : uncertainty.budget)
    texts.budget.push_back({setting_description(line.input).label, budget_figure(line, typed.size),
                            number_text(line.share_pct, '.', 1)});
  const LevelUnit unit = level_unit(typed.size);
  // The third sentence names the level uncertainty used: the residual standard deviation when
  // level_from_residuals is set, otherwise the level noise.
  texts.sentences = {
      "The table's lines are within " + fixed_text(std::abs(table.interpolation_error.error_pct)) +
          " % of span of the fitted tank, and the fitted tank within " +
          uncertainty_figure(uncertainty.largest_pct) + " % of span of the tank (k = " + k + ").",
      "The expanded uncertainty is stated as the standard uncertainty multiplied by the coverage "
      "factor k = " +
          k +
          ", which for a normal distribution corresponds to a coverage "
          "probability of approximately 95 %.",
      uncertainty.level_from_residuals
          ? "The level's standard uncertainty is the fit's residual standard deviation, " +
                level_text(uncertainty.level, unit) + ", larger than the level noise."
          : "The level's standard uncertainty is the level noise, " +
                level_text(uncertainty.level, unit) + '.'};
  // The window's figures are the GUM's alone: no draws, no check to tell of.
  if (uncertainty.trials == 0) return texts;
  // The check is whichever method was not the main one: the GUM when Monte Carlo draws were the
  // method, and the draws when the GUM was.
  const std::string check = drawn ? std::string("The GUM's linear propagation")
                                  : "A check by " + trials + " Monte Carlo draws";
  const std::string by = number_text(uncertainty.disagreement * 100, '.', 1) + " % of U";
  // disagreement is a fraction of U, so 0.034 is shown as "3.4 % of U". A value at or below
  // largest_agreement counts as agreement.
  texts.sentences.push_back(
      uncertainty.disagreement <= largest_agreement
          ? check + " agrees within " + by + '.'
          : check + " differs by " + by + ": the fit is not linear enough for " +
                (drawn ? "it." : "these figures; the Monte Carlo method's hold."));
  return texts;
}

// Corrections come first, then the interpolation-error sentence, then every diagnostic, which is
// the order the printed report and the page both follow.
std::vector<std::string> FitTexts::sentences() const {
  std::vector<std::string> all = corrections;
  all.push_back(interpolation_error);
  all.insert(all.end(), diagnostics.begin(), diagnostics.end());
  return all;
}

}  // namespace fillmap::fill
