// The instrument's table of the fitted tank.

#include "fill/fitted_table.h"

#include <string>
#include <vector>

#include "analysis/line_error.h"
#include "analysis/optimal_inputs.h"
#include "analysis/true_tank.h"
#include "platform/extended.h"

namespace fillmap::fill {

analysis::VolumeCurve curve_of_fit(const Calculation& nominal, const Fit& fit) {
  const auto level = [&](ParameterField field, const char* keyword, double keyword_level,
                         float typed) {
    return nominal.typed.fields.at(field) == keyword ? keyword_level : static_cast<double>(typed);
  };
  return {fit.volume_at,
          level(ParameterField::min_signal, min_keyword, fit.table_bottom, nominal.tank.min_signal),
          level(ParameterField::max_signal, max_keyword, fit.table_top, nominal.tank.max_signal)};
}

analysis::Contents contents_of(const Fit& fit, const std::string& volume_unit) {
  const auto height_for = [volume_at = fit.volume_at, lowest = fit.lowest_level,
                           highest = fit.highest_level](double volume) {
    // The curve never falls: halving the levels between the lowest and the highest finds the
    // first that holds the volume, to the last bit.
    double below = lowest, above = highest;
    while (true) {
      const double middle = below + (above - below) / 2;
      if (middle <= below || middle >= above) return above;
      (volume_at(middle) < volume ? below : above) = middle;
    }
  };
  return {fit.volume_at,
          height_for,
          fit.lowest_level,
          fit.highest_level,
          fit.volume_at(fit.highest_level),
          volume_unit};
}

FittedTable table_of_curve(const Calculation& nominal, const analysis::VolumeCurve& curve,
                           Spacing spacing, int points) {
  const double zero = curve.volume(curve.h1);
  const double span = curve.volume(curve.h2) - zero;
  if (!(span > 0))
    throw analysis::Refused(
        "The fitted tank holds no more at h2 than at h1: it has no table between them.");
  const analysis::SampledCurve normalized(
      [&](double input) { return (curve.volume_at_input(input) - zero) / span; });
  // The fit's double arithmetic leaves faults behind by design (NaN for what the readings do not
  // determine); the table's own rounding must report only its own.
  clear_pending_faults();
  std::vector<float> inputs = even_inputs(points);
  if (spacing == Spacing::optimal) {
    inputs.clear();
    for (const double input : analysis::optimal_inputs(normalized, points))
      inputs.push_back(static_cast<float>(input));
  }
  TankTexts texts = nominal.typed;
  texts.fields[ParameterField::points] = std::to_string(points);
  FittedTable fitted{calculate(texts, inputs), {}};
  // The instrument's model may not resolve the tank as typed; the fitted curve replaces it.
  if (fitted.table.tank_known()) fitted.table.failure.reset();
  if (fitted.table.failure) raise(*fitted.table.failure);
  analysis::put_volumes(fitted.table, inputs, curve);
  fitted.interpolation_error =
      analysis::line_error(normalized, analysis::printed_points(fitted.table));
  return fitted;
}

}  // namespace fillmap::fill
