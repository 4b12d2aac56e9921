#pragma once
// The uncertainty of a measured fill's table (GUM, JCGM 100): the standard uncertainties of what
// the fill is made of, propagated through the geometry fit to ZERO, SPAN and every row, each told
// as an expanded uncertainty U = k u, k = 2.
//
// The inputs: the level, read with the level noise as its standard uncertainty (or with the
// fit's residual standard deviation where that is larger); the meter, per batch and each batch
// its own, and its factor, the same for every batch; the meter's thermometer, the same for every
// batch; the tank's thermometer, the same for every reading; the shell's expansion coefficient.
// Each moves the readings' residuals, and so the fitted parameters, by the fit's sensitivity;
// the parameters move the table. The level's part is the fit's robust (sandwich) covariance,
// scaled up where the residuals are smaller than the level noise says.

#include <array>
#include <string>
#include <vector>

#include "fill/corrections.h"
#include "fill/fit.h"
#include "fill/fitted_table.h"
#include "fill/setting_table.h"

namespace fillmap::fill {

// The standard uncertainties of the inputs, each starting as its setting; 0 leaves one out.
struct UncertaintyInputs {
  double meter_pct = setting_description(FillSetting::meter_uncertainty).start_value;
  double meter_factor_pct = setting_description(FillSetting::meter_factor_uncertainty).start_value;
  double meter_temperature =
      setting_description(FillSetting::meter_temperature_uncertainty).start_value;  // K
  double tank_temperature =
      setting_description(FillSetting::tank_temperature_uncertainty).start_value;  // K
  double shell_expansion =
      setting_description(FillSetting::shell_expansion_uncertainty).start_value;  // per K
};

inline constexpr double coverage_factor = 2;

// How the uncertainty was propagated: linearly through the fit's sensitivity (the GUM), or by
// drawing the inputs and fitting again (Monte Carlo, JCGM 101), as many times as default_trials,
// or check_trials where the draws check the GUM.
enum class UncertaintyMethod { gum, monte_carlo };
inline constexpr std::array<Choice<UncertaintyMethod>, 2> uncertainty_method_choices = {{
    {UncertaintyMethod::gum, "gum", "GUM", "linear propagation through the fit"},
    {UncertaintyMethod::monte_carlo, "monte-carlo", "Monte Carlo",
     "the inputs drawn and the log fitted again"},
}};
inline constexpr int default_trials = 10000;
inline constexpr int check_trials = 2000;
// Beyond this fraction of U the two methods disagree: the fit is not linear enough for the GUM.
inline constexpr double largest_agreement = 0.1;

// One input's part in the uncertainty: the setting that gives it, its standard uncertainty in
// that setting's unit (the level's in size units), and its share (%)
// of the variance of the row whose Output is the least certain.
struct BudgetLine {
  FillSetting input;
  double standard_uncertainty = 0;
  double share_pct = 0;
};

// The expanded uncertainties (k = coverage_factor) of a table of the geometry fit.
struct TableUncertainty {
  double zero = 0, span = 0;  // volume units
  // For each row of the table, of its normalized Output, of its Volume (volume units) and of
  // that in % of span.
  struct Row {
    double output = 0, volume = 0, volume_pct = 0;
  };
  std::vector<Row> rows;
  // The largest U of the Output the instrument gives, at a row or between two, % of span.
  double largest_pct = 0;
  // The largest row's input by input, the level first.
  std::vector<BudgetLine> budget;
  // The level's standard uncertainty used (size units), and whether it is the fit's residuals'
  // rather than the level noise.
  double level = 0;
  bool level_from_residuals = false;
  // Each fitted parameter's, in the order and units of Fit::parameters.
  std::vector<double> parameters;
  UncertaintyMethod method = UncertaintyMethod::gum;
  // The draws of the Monte Carlo method, or of its check of the GUM; and the largest difference
  // between the two methods' U of one value, as a fraction of the table's largest U of its kind
  // (largest_disagreement).
  int trials = 0;
  double disagreement = 0;
};

// The uncertainty of `table`, the table of the geometry fit `fit` (one with a sensitivity) of
// the readings `corrected` with the level noise `level_noise`; `curve` is the fitted curve the
// table was made of (curve_of_fit).
TableUncertainty table_uncertainty(const CorrectedLog& corrected, const Fit& fit,
                                   double level_noise, const analysis::VolumeCurve& curve,
                                   const FittedTable& table, const UncertaintyInputs& inputs);

}  // namespace fillmap::fill
