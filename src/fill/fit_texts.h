#pragma once
// A fit to a measured fill in words and cells, as fillmap-table prints it and the fill report
// lays it out, so that the two cannot word it differently.

#include <string>
#include <vector>

#include "calibration/table_formats.h"
#include "calibration/tank_texts.h"
#include "fill/fill_settings.h"
#include "fill/fit.h"
#include "fill/fitted_table.h"

namespace fillmap::fill {

// A line of the fit's summary: what it tells, and its figure.
struct LabelledValue {
  std::string label;
  std::string value;
};

// The fit in words and cells: its title, its residuals over the readings fitted, the parameters
// (none for the monotone fit) and the log's rows with their residuals and off_fit_mark where a
// reading is off the fit, each table under its
// titles; and the sentences that follow them: the corrections applied, the table's
// interpolation error and the fit's diagnostics.
struct FitTexts {
  std::string title;  // "Fit to the measured fill: geometry"
  LabelledValue rms;
  LabelledValue largest;
  std::vector<TextRow> parameters;
  std::vector<TextRow> rows;
  std::vector<std::string> corrections;
  std::string interpolation_error;
  std::vector<std::string> diagnostics;

  // The sentences in their order.
  std::vector<std::string> sentences() const;
};

// The uncertainty of the fitted table in words and cells: its title, ZERO's and SPAN's, each
// row's and the budget under their titles, and its sentences: how far the table's lines and the
// fitted tank may be from the tank, what the coverage factor means, which uncertainty of the
// level was used and, where Monte Carlo draws were made (trials), how they agree with the GUM.
struct UncertaintyTexts {
  std::string title;  // "Expanded uncertainty (k = 2)"
  LabelledValue zero;
  LabelledValue span;
  std::vector<TextRow> rows;
  std::vector<TextRow> budget;
  std::vector<std::string> sentences;
};

// `table` is the table whose uncertainty `uncertainty` is.
UncertaintyTexts uncertainty_texts(const TableUncertainty& uncertainty, const FittedTable& table,
                                   const TankTexts& typed);

// A level (size units) in the level unit, to a tenth, as the residuals are told: "12.3 mm".
std::string level_text(double level, const LevelUnit& unit);

// The label a parameter (Parameter::name) is shown under, before its unit.
std::string parameter_label(const std::string& name);

// What the tables of the log's rows say of a reading off the fit (FittedRow::off_fit).
std::string off_fit_mark();

// `corrections` are the sentences of the corrected log; `typed` the tank as typed, whose units
// the texts name.
FitTexts fit_texts(const std::vector<std::string>& corrections, const Fit& fit,
                   const FittedTable& table, const TankTexts& typed);

}  // namespace fillmap::fill
