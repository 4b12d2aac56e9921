// The instrument's table of the fitted tank.

#include "fill/fitted_table.h"

#include <string>
#include <vector>

#include "analysis/fit.h"
#include "analysis/true_tank.h"

namespace fillmap::fill {

FittedTable fitted_table(const Calculation& nominal,
                         const std::function<double(double level)>& volume_at, Spacing spacing,
                         int points) {
  const analysis::VolumeCurve curve{volume_at, static_cast<double>(nominal.tank.min_signal),
                                    static_cast<double>(nominal.tank.max_signal)};
  const double zero = curve.volume(curve.h1);
  const double span = curve.volume(curve.h2) - zero;
  if (!(span > 0))
    throw analysis::Refused(
        "The fitted tank holds no more at h2 than at h1: it has no table between them.");
  const analysis::SampledCurve normalized(
      [&](double input) { return (curve.volume_at_input(input) - zero) / span; });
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
