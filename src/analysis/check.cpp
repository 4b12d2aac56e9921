// The table beside the true tank.

#include "analysis/check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "analysis/optimal_inputs.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"

namespace fillmap::analysis {

std::vector<Point> printed_points(const Calculation& table) {
  std::vector<Point> points;
  // The points are parsed from the printed texts, so they carry the table's rounding, as the
  // instrument reads them.
  for (const TableRow& row : table.rows)
    points.push_back({static_cast<double>(StrToFloat(row.texts[input_column])),
                      static_cast<double>(StrToFloat(row.texts[output_column]))});
  return points;
}

void put_volumes(Calculation& table, const std::vector<float>& row_inputs,
                 const VolumeCurve& curve) {
  // ZERO is the volume at h1 and SPAN the volume from h1 to h2, both scaled by unit_factor into
  // the volume unit only when written as text.
  const double zero = curve.volume(curve.h1);
  const double span = curve.volume(curve.h2) - zero;
  table.zero = fixed_text(zero * curve.unit_factor);
  table.span = fixed_text(span * curve.unit_factor);
  table.rows.clear();
  const int row_count = static_cast<int>(row_inputs.size());
  // Rows are numbered from 1 to the number of Inputs, ends included.
  for (int row = 1; row <= row_count; ++row) {
    // The instrument receives the Input as printed: the row's Output, height and volume are the
    // tank's at that Input.
    const double input =
        printed(static_cast<double>(row_inputs[static_cast<std::size_t>(row) - 1]));
    const double volume = curve.volume_at_input(input);
    table.rows.push_back(table_row(row, row_count, input, (volume - zero) / span,
                                   curve.h1 + (curve.h2 - curve.h1) * input,
                                   volume * curve.unit_factor));
  }
}

// The members initialise in declaration order, and that order is needed. volumes_ reads tank_,
// zero_ and span_ read volumes_, and curve_'s lambda uses all three when SampledCurve samples it
// during construction. The lambdas capture `this`, which is why copying is deleted.
TankCheck::TankCheck(const Calculation& calculated, const std::optional<Ends>& ends)
    : typed_(calculated.typed),
      tank_(true_tank(calculated, ends)),
      volumes_{[this](double height) { return exact::volume_below(tank_.shape, height); }, tank_.h1,
               tank_.h2, tank_.unit_factor},
      zero_(volumes_.volume(tank_.h1)),
      span_(volumes_.volume(tank_.h2) - zero_),
      curve_([this](double input) { return (volumes_.volume_at_input(input) - zero_) / span_; }) {}

std::vector<float> TankCheck::inputs(Spacing spacing, int point_count) const {
  // Optimal Inputs come from a search over the sampled true curve and are narrowed to float like
  // the even ones.
  if (spacing == Spacing::even) return even_inputs(point_count);
  std::vector<float> inputs;
  for (const double input : optimal_inputs(curve_, point_count))
    inputs.push_back(static_cast<float>(input));
  return inputs;
}

Calculation TankCheck::make_table(TableKind kind, int point_count) const {
  return table_on(kind, inputs(kind.spacing, point_count));
}

Calculation TankCheck::table_on(TableKind kind, const std::vector<float>& row_inputs) const {
  TankTexts texts = typed_;
  // The points field counts only the inner points, so it is the row count minus the two ends.
  texts.fields[ParameterField::points] = std::to_string(row_inputs.size() - 2);
  Calculation table = calculate(texts, row_inputs);
  // A table the instrument's model cannot resolve still has its tank: true volumes replace its
  // rows.
  if (kind.model == Model::exact && table.tank_known()) table.failure.reset();
  // Any failure still left, from the instrument's model or a tank that is not known, is raised as
  // an exception.
  if (table.failure) raise(*table.failure);
  if (kind.model == Model::exact) put_volumes(table, row_inputs, volumes_);
  return table;
}

Check TankCheck::check(const Calculation& table, TableKind kind) const {
  Check check;
  check.true_zero = fixed_text(zero_ * tank_.unit_factor);
  check.true_span = fixed_text(span_ * tank_.unit_factor);
  check.table_points = printed_points(table);
  const int point_count = static_cast<int>(check.table_points.size()) - 2;
  // The point count is the number of printed rows minus the two ends, and it must lie within
  // min_points and max_points.
  if (point_count < min_points || point_count > max_points)
    throw Exception("The table to check has no rows of points");
  // The Inputs of every table the check makes, each found once: the optimal ones take a search.
  std::map<std::pair<Spacing, int>, std::vector<float>> tables_inputs;
  const auto inputs_of = [&](Spacing spacing, int points) -> const std::vector<float>& {
    // std::map keeps references valid across later insertions, so row_inputs stays usable while
    // points_needed and optimal_error add entries.
    auto [found, fresh] = tables_inputs.try_emplace({spacing, points});
    if (fresh) found->second = inputs(spacing, points);
    return found->second;
  };
  const auto& row_inputs = inputs_of(kind.spacing, point_count);
  for (std::size_t row = 0; row < row_inputs.size(); ++row) {
    const Point& printed = check.table_points[row];
    // A table of another spacing would be measured at the wrong heights.
    if (std::abs(printed.input - static_cast<double>(row_inputs[row])) > 0.0005 + 1e-9)
      throw Exception("The table to check has Inputs of another spacing");
    // Each row's true Output is taken at the Input as printed, the one the instrument receives.
    const double true_output = curve_(printed.input);
    check.rows.push_back(
        {printed.input, printed.value, true_output, (printed.value - true_output) * percent});
    // Only a strictly larger absolute error replaces the kept one, so among equal errors the
    // earliest row wins.
    if (std::abs(check.rows.back().error_pct) > std::abs(check.model_error.error_pct))
      check.model_error = {check.rows.back().error_pct, printed.input};
  }
  check.interpolation_error = line_error(curve_, check.table_points);

  const auto points_of = [&](TableKind of, int points) {
    return printed_points(table_on(of, inputs_of(of.spacing, points)));
  };
  // The advice compares tables of the same kind for every N. The optimal error instead uses exact
  // volumes on optimal Inputs with this table's point count.
  check.points_needed = points_needed(curve_, [&](int points) { return points_of(kind, points); });
  check.optimal_error =
      line_error(curve_, points_of({Model::exact, Spacing::optimal}, point_count));
  check.true_curve = curve_.series();
  check.error_curve = line_error_series(curve_, check.table_points);
  return check;
}

}  // namespace fillmap::analysis
