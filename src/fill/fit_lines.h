#pragma once
// A measured fill worked out from its log and settings, and the fit in the words and cells that
// fillmap-table prints and the window's Fill page shows, so that both say the same.

#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "fill/corrections.h"
#include "fill/fill_log.h"
#include "fill/fill_settings.h"
#include "fill/fit.h"
#include "fill/fitted_table.h"

namespace fillmap::fill {

// The corrected log, the fit and the fitted tank's table.
struct FittedFill {
  CorrectedLog corrected;
  Fit fit;
  FittedTable table;
};

// Fits the log with the settings `texts` to the tank calculated as `nominal` (a calculation whose
// tank is known, its dished ends of the proportions `ends`) and makes its table of the nominal
// table's points, Inputs of `spacing`. Raises FillLogError for a log or setting that is not what
// it should be, FitError for a fit refused, analysis::Refused for a table refused.
FittedFill fit_measured_fill(const FillLog& log, const SettingTexts& texts,
                             const Calculation& nominal, const std::optional<Ends>& ends,
                             Spacing spacing, char decimal_separator);

// Levels in a fit's words are small: millimetres, or inches where the size unit is feet.
struct LevelUnit {
  const char* name;
  double per_size_unit;
};
LevelUnit level_unit(const std::string& size_unit);

// A standard error in two significant digits, or "-" where the readings do not give one.
std::string error_text(double value);

// The fit as lines of cells: a head of sentences, the parameters, the figures and the rows.
struct FitLines {
  std::vector<TextRow> head;
  std::vector<TextRow> parameters;
  std::vector<TextRow> rows;
  std::vector<std::string> sentences;
};

FitLines fit_lines(const FittedFill& fitted, const TankTexts& typed);

}  // namespace fillmap::fill
