// Reading and checking the entered parameters, in the fixed order the user is told about them.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "geometry/geometry.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"

namespace fillmap {

namespace {

constexpr extended pi_over_180 = 0.017453292519943295L;
constexpr extended pi_over_2 = 1.5707963267948966L;

// Ends a calculation with its failure.
struct Stop {};

// One calculation on its way: the texts it reads and the outcome it builds.
class Run {
 public:
  Run(const TankTexts& texts, const TankState& before) {
    outcome.typed = texts;
    outcome.tank = before;
    outcome.tank.tank_shape = static_cast<std::uint8_t>(texts.shape);
  }

  // Reading a field's text, converting it and storing the result form one unit: when any of them
  // fails, the error is the field's.
  template <typename Unit>
  void guarded(ParameterField field, Unit unit) {
    try {
      unit();
    } catch (const Exception& error) {
      outcome.failure = {field, error.what(), false, std::current_exception()};
      throw Stop{};
    }
  }

  const std::string& text(ParameterField field) const { return outcome.typed.fields.at(field); }

  void read_float(ParameterField field, float& place, extended scale = 1.0L) {
    guarded(field, [&] { place = round_to_float(StrToFloat(text(field)) * scale); });
  }

  // A signal height: its keyword, or a number.
  void read_height(ParameterField field, const char* keyword, float keyword_value, float& place) {
    if (text(field) == keyword)
      place = keyword_value;
    else
      read_float(field, place);
  }

  // Refuses the field's value with `message`.
  void refuse_if(bool refused, ParameterField field, const char* message) {
    if (!refused) return;
    outcome.failure = {field, message, true, nullptr};
    throw Stop{};
  }

  void read_parameters(float& max_height, int& point_count);

  Calculation outcome;
};

void Run::read_parameters(float& max_height, int& point_count) {
  using enum ParameterField;
  TankState& tank = outcome.tank;
  tank.diameter = tank.length_cyl = tank.angle = tank.length_con = 0;
  tank.min_signal = tank.max_signal = 0;

  guarded(points, [&] { point_count = StrToInt(text(points)); });
  refuse_if(point_count > max_points || point_count < min_points, points,
            "Invalid number of points !");

  read_float(diameter, tank.diameter);
  refuse_if(!(tank.diameter > 0), diameter, "Invalid diameter (d) !");
  max_height = tank.diameter;

  if (uses(tank.tank_shape, length_cyl)) {
    read_float(length_cyl, tank.length_cyl);
    refuse_if(!(tank.length_cyl > 0), length_cyl, "Invalid length of cylinder (L) !");
  }
  if (uses(tank.tank_shape, angle)) {
    // The angle is entered in degrees; 90 degrees rounds to a float above pi/2 and is refused.
    read_float(angle, tank.angle, pi_over_180);
    refuse_if(tank.angle < 0 || tank.angle > pi_over_2, angle,
              "Invalid angle of inclination (x) !");
    max_height = cylinder_level_height(tank, 1.0f);
  }
  if (uses(tank.tank_shape, length_con)) {
    read_float(length_con, tank.length_con);
    refuse_if(tank.length_con < 0, length_con, "Invalid length of cone (L1) !");
    max_height = round_to_float(static_cast<extended>(tank.length_cyl) + tank.length_con);
  }

  read_height(min_signal, min_keyword, 0.0f, tank.min_signal);
  refuse_if(tank.min_signal < 0, min_signal, "Invalid height (h1) !");
  read_height(max_signal, max_keyword, max_height, tank.max_signal);
  refuse_if(tank.max_signal < 0 || tank.max_signal > max_height, max_signal,
            "Invalid height (h2) !");
  refuse_if(tank.min_signal >= tank.max_signal, min_signal,
            "Height (h1) must be less than height (h2) !");
}

// The instrument's model works in single precision. Where h1 and h2 are so close that one float
// step of the signal height or of the volume there is more than a printed digit of the Output,
// or where its formulas lose the window altogether (a nearly level cylinder), its Outputs come
// out coarse, leave 0..1 or fall: a table nobody may program. Such a table is refused, and the
// message says why and where the right one is.
std::optional<CalculationFailure> unresolved_table(const Calculation& outcome) {
  constexpr double printed_digit = 0.001;
  const TankState& tank = outcome.tank;
  const auto float_step = [](float value) {
    return static_cast<double>(std::nextafter(std::abs(value), HUGE_VALF) - std::abs(value));
  };
  const double span = static_cast<double>(span_volume(tank));
  const bool coarse = float_step(tank.max_signal) >
                          printed_digit * static_cast<double>(tank.max_signal - tank.min_signal) ||
                      float_step(std::max(std::abs(tank.zero_volume), std::abs(tank.max_volume))) >
                          printed_digit * span;
  bool lost = false;
  for (std::size_t row = 0; row < outcome.rows.size(); ++row) {
    const double output = outcome.rows[row].output;
    lost = lost || output < -printed_digit / 2 || output > 1 + printed_digit / 2 ||
           (row > 0 && outcome.rows[row - 1].output - output > printed_digit);
  }
  if (!coarse && !lost) return std::nullopt;
  const std::string way_out =
      std::string(
          " for the instrument's single precision: its table would be wrong. The table "
          "from true geometry is right: fillmap-table --model ") +
      word_of(model_choices, Model::exact) + ", or the Chart page.";
  const bool angle_at_fault =
      !coarse && uses(tank.tank_shape, ParameterField::angle) && tank.angle > 0;
  if (angle_at_fault)
    return CalculationFailure{ParameterField::angle,
                              std::string("The angle of inclination (x) is too small") + way_out,
                              true, nullptr, true};
  return CalculationFailure{ParameterField::min_signal,
                            std::string("Heights (h1) and (h2) are too close together") + way_out,
                            true, nullptr, true};
}

}  // namespace

Calculation calculate(const TankTexts& texts, const std::vector<float>& inputs,
                      const TankState& before) {
  Run run(texts, before);
  clear_pending_faults();
  try {
    float max_height = 0;
    int point_count = 0;
    run.read_parameters(max_height, point_count);
    try {
      generate_table(run.outcome, texts.size, texts.volume, max_height,
                     inputs.empty() ? even_inputs(point_count) : inputs);
      run.outcome.failure = unresolved_table(run.outcome);
    } catch (const Exception& error) {
      run.outcome.failure = {std::nullopt, error.what(), false, std::current_exception()};
    }
  } catch (const Stop&) {
  }
  return std::move(run.outcome);
}

bool show_calculation(CalculationView& view, TDataSet& table, const Calculation& outcome) {
  view.set_active_page(Page::output);
  const auto& failure = outcome.failure;
  if (failure && failure->field) {
    if (failure->refused) {
      view.beep();
      view.show_error(failure->message);
    }
    view.set_active_page(Page::input);
    view.focus_field(*failure->field);
    if (failure->refused) return false;
  }
  if (outcome.has_figures()) {
    view.set_zero_caption(outcome.zero_caption());
    view.set_span_caption(outcome.span_caption());
    fill_store(table, outcome.rows);
  }
  if (failure) raise(*failure);
  view.set_column_title(height_column, outcome.columns[height_column]);
  view.set_column_title(volume_column, outcome.columns[volume_column]);
  return true;
}

void raise(const CalculationFailure& failure) {
  if (failure.error) std::rethrow_exception(failure.error);
  throw Exception(failure.message);
}

TableTexts Calculation::table_texts(const std::string& shape) const {
  TableTexts table{shape, zero, span, columns, {}};
  for (const TableRow& row : rows) table.rows.push_back(row.texts);
  return table;
}

}  // namespace fillmap
