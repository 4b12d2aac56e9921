// The table beside the true tank.

#include "analysis/check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/calibration.h"
#include "geometry/tank_state.h"
#include "platform/conversions.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"

namespace fillmap::analysis {

namespace {

constexpr double percent = 100;

// The fields of the calculated tank with another number of points. Captions and titles go to
// `out` when there is one; the calculation has passed with these fields before, so it neither
// beeps nor shows a box.
class PointsView : public CalculationView {
 public:
  PointsView(CalculationView& fields, int point_count, CalculationView* out)
      : fields_(fields), points_(std::to_string(point_count)), out_(out) {}

  std::string field_text(ParameterField field) override {
    return field == ParameterField::points ? points_ : fields_.field_text(field);
  }
  int size_unit_index() override { return fields_.size_unit_index(); }
  std::string size_unit_text() override { return fields_.size_unit_text(); }
  int volume_unit_index() override { return fields_.volume_unit_index(); }
  std::string volume_unit_text() override { return fields_.volume_unit_text(); }
  void set_active_page(Page) override {}
  void focus_field(ParameterField) override {}
  void beep() override {}
  void show_error(const std::string& message) override { throw Exception(message); }
  void set_zero_caption(const std::string& caption) override {
    if (out_) out_->set_zero_caption(caption);
  }
  void set_span_caption(const std::string& caption) override {
    if (out_) out_->set_span_caption(caption);
  }
  void set_column_title(int position, const std::string& title) override {
    if (out_) out_->set_column_title(position, title);
  }

 private:
  CalculationView& fields_;
  std::string points_;
  CalculationView* out_;
};

// The table's points as the instrument takes them: Input and Output as printed.
std::vector<Point> printed_points(TDataSet& table) {
  std::vector<Point> points;
  for (table.First(); !table.Eof(); table.Next())
    points.push_back({static_cast<double>(StrToFloat(table.FieldByName("Input").AsString())),
                      static_cast<double>(StrToFloat(table.FieldByName("Output").AsString()))});
  return points;
}

// The calculations behind other tables leave the tank state of the calculation they follow,
// which the window and its report read.
class KeepTankState {
 public:
  KeepTankState() : saved_(tank_state) {}
  ~KeepTankState() { tank_state = saved_; }
  KeepTankState(const KeepTankState&) = delete;
  KeepTankState& operator=(const KeepTankState&) = delete;

 private:
  TankState saved_;
};

}  // namespace

TankCheck::TankCheck(CalculationView& fields, exact::ShallowEnds ends)
    : fields_(fields),
      tank_(true_tank(fields, ends)),
      zero_(exact::volume_below(tank_.shape, tank_.h1)),
      span_(exact::volume_below(tank_.shape, tank_.h2) - zero_),
      curve_([this](double input) { return (true_volume(input) - zero_) / span_; }) {}

double TankCheck::true_volume(double input) const {
  return exact::volume_below(tank_.shape, tank_.h1 + (tank_.h2 - tank_.h1) * input);
}

std::vector<float> TankCheck::inputs(Spacing spacing, int point_count) const {
  if (spacing == Spacing::even) return even_inputs(point_count);
  std::vector<float> inputs;
  for (const double input : optimal_inputs(curve_, point_count))
    inputs.push_back(static_cast<float>(input));
  return inputs;
}

void TankCheck::make_table(CalculationView& view, TDataSet& table, TableKind kind,
                           int point_count) const {
  const KeepTankState keep;
  const auto row_inputs = inputs(kind.spacing, point_count);
  PointsView points_view(fields_, point_count, &view);
  calculate(points_view, table, row_inputs);
  if (kind.model == Model::instrument) return;
  view.set_zero_caption(zero_prefix + fixed_text(zero_ * tank_.unit_factor));
  view.set_span_caption(span_prefix + fixed_text(span_ * tank_.unit_factor));
  empty_store(table);
  const int row_count = static_cast<int>(row_inputs.size());
  for (int row = 1; row <= row_count; ++row) {
    const auto input = static_cast<double>(row_inputs[static_cast<std::size_t>(row) - 1]);
    const double volume = true_volume(input);
    append_row(table, row, row_count, input, (volume - zero_) / span_,
               tank_.h1 + (tank_.h2 - tank_.h1) * input, volume * tank_.unit_factor);
  }
}

Check TankCheck::check(TDataSet& table, TableKind kind, TDataSet& scratch) const {
  Check check;
  check.true_zero = fixed_text(zero_ * tank_.unit_factor);
  check.true_span = fixed_text(span_ * tank_.unit_factor);
  check.table_points = printed_points(table);
  const int point_count = static_cast<int>(check.table_points.size()) - 2;
  if (point_count < 1 || point_count > max_points)
    throw Exception("The table to check has no rows of points");
  const auto row_inputs = inputs(kind.spacing, point_count);
  for (std::size_t row = 0; row < row_inputs.size(); ++row) {
    const Point& printed = check.table_points[row];
    // Each row's true Output is taken at the row's own height: a table of another spacing
    // would be measured at the wrong ones.
    if (std::abs(printed.input - static_cast<double>(row_inputs[row])) > 0.0005 + 1e-9)
      throw Exception("The table to check has Inputs of another spacing");
    const double true_output = curve_(static_cast<double>(row_inputs[row]));
    check.rows.push_back(
        {printed.input, printed.value, true_output, (printed.value - true_output) * percent});
    if (std::abs(check.rows.back().error_pct) > std::abs(check.model_error.error_pct))
      check.model_error = {check.rows.back().error_pct, printed.input};
  }
  check.interpolation_error = line_error(curve_, check.table_points);

  const auto points_of = [&](TableKind of, int points) {
    PointsView silent(fields_, points, nullptr);
    make_table(silent, scratch, of, points);
    return printed_points(scratch);
  };
  check.points_needed = points_needed(curve_, [&](int points) { return points_of(kind, points); });
  check.optimal_error =
      line_error(curve_, points_of({Model::true_geometry, Spacing::optimal}, point_count));
  check.true_curve = curve_.series();
  check.error_curve = line_error_series(curve_, check.table_points);
  return check;
}

}  // namespace fillmap::analysis
