// ZERO, SPAN and the linearisation table, in the chosen units.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "geometry/geometry.h"
#include "platform/conversions.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"

namespace fillmap {

namespace {

// Metres per size unit and cubic metres per volume unit, by the position in the unit lists. The
// US gallon and the cubic foot are these shortened decimals, as the instrument's tables use them.
constexpr std::array<float, 10> size_factors = {1.0f, 0.3048f, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr std::array<float, 10> volume_factors = {
    1.0f, 0.001f, 0.0037854109f, 0.02831685f, 1, 1, 1, 1, 1, 1};

// 180/pi, the extended constant that turns the stored angle back into degrees.
constexpr extended degrees_per_radian = 57.29577951308232L;

// A stored field: cut to 11 characters, then right-justified with leading spaces.
std::string stored_text(std::string text) {
  text.resize(std::min<std::size_t>(text.size(), field_width));
  return std::string(field_width - text.size(), ' ') + text;
}

std::string point_text(int row, int row_count) {
  if (row == 1 || row == row_count) return "";
  return FloatToStrF(row - 1, 2, 0);
}

void empty_store(TDataSet& table) {
  table.Open();
  for (int n = table.RecordCount(); n > 0; --n) table.Delete();
  table.Close();
}

}  // namespace

float unit_factor_of(int size_index, int volume_index) {
  if (size_index < 0 || size_index >= static_cast<int>(size_factors.size()) || volume_index < 0 ||
      volume_index >= static_cast<int>(volume_factors.size()))
    throw Exception("Range check error");
  const extended s = size_factors[size_index];
  const float cubic = round_to_float(s * s * s);
  return round_to_float(cubic / static_cast<extended>(volume_factors[volume_index]));
}

namespace {

int position(std::span<const char* const> items, const std::string& item) {
  return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

}  // namespace

float unit_factor_of(const std::string& size_unit, const std::string& volume_unit) {
  return unit_factor_of(position(size_units, size_unit), position(volume_units, volume_unit));
}

double metres_per_size_unit(const std::string& size_unit) {
  const int at = position(size_units, size_unit);
  if (at < 0 || at >= static_cast<int>(size_units.size())) throw Exception("Range check error");
  return static_cast<double>(size_factors[static_cast<std::size_t>(at)]);
}

void fill_store(TDataSet& table, const std::vector<TableRow>& rows) {
  empty_store(table);
  for (const TableRow& row : rows) {
    table.Open();
    table.Append();
    for (std::size_t field = 0; field < table_columns.size(); ++field)
      table.FieldByName(table_columns[field].field).SetAsString(row.texts[field]);
    table.Post();
  }
}

TableRow table_row(int row, int row_count, extended input, extended output, extended height,
                   extended volume) {
  return {static_cast<double>(input),
          static_cast<double>(output),
          static_cast<double>(height),
          static_cast<double>(volume),
          {stored_text(point_text(row, row_count)), stored_text(fixed_text(input)),
           stored_text(fixed_text(output)), stored_text(fixed_text(height)),
           stored_text(fixed_text(volume))}};
}

// Input runs as a sum of equal steps, never as k / (N + 1): every row carries the rounding of
// the additions before it, and the last one may sit a few float steps off 1.
std::vector<float> even_inputs(int point_count) {
  const extended step = 1.0L / (point_count + 1);
  std::vector<float> inputs(static_cast<std::size_t>(point_count) + 2);
  for (std::size_t row = 1; row < inputs.size(); ++row)
    inputs[row] = round_to_float(inputs[row - 1] + step);
  return inputs;
}

std::string fixed_text(extended value) { return FloatToStrF(value, shown_digits, shown_decimals); }

void generate_table(Calculation& outcome, const std::string& size_unit,
                    const std::string& volume_unit, float max_height,
                    const std::vector<float>& inputs) {
  TankState& tank = outcome.tank;
  const float unit_factor = unit_factor_of(size_unit, volume_unit);
  const float min_level = round_to_float(tank.min_signal / static_cast<extended>(max_height));
  const float max_level = round_to_float(tank.max_signal / static_cast<extended>(max_height));

  const auto volume_at = [&](float level) {
    return round_to_float(static_cast<extended>(level_to_volume(tank, tank.tank_shape, level)) *
                          unit_factor);
  };
  tank.zero_volume = volume_at(min_level);
  tank.max_volume = volume_at(max_level);
  const extended span = span_volume(tank);
  outcome.zero = fixed_text(tank.zero_volume);
  outcome.span = fixed_text(span);

  const int row_count = static_cast<int>(inputs.size());
  for (int row = 1; row <= row_count; ++row) {
    const float input = inputs[row - 1];
    const float level =
        round_to_float((static_cast<extended>(max_level) - min_level) * input + min_level);
    tank.level_volume = volume_at(level);
    // A span of 0 makes the first row 0/0: an invalid operation that ends the run here.
    const float output =
        round_to_float((static_cast<extended>(tank.level_volume) - tank.zero_volume) / span);
    outcome.rows.push_back(
        table_row(row, row_count, input, output, tank.level_height, tank.level_volume));
  }

  for (const TableColumn& column : table_columns) outcome.columns.emplace_back(column.title);
  outcome.columns[height_column] = title_with_unit(height_column, size_unit);
  outcome.columns[volume_column] = title_with_unit(volume_column, volume_unit);
}

extended span_volume(const TankState& tank) {
  return static_cast<extended>(tank.max_volume) - tank.zero_volume;
}

ReportFigures report_figures(const TankState& tank) {
  return {fixed_text(tank.diameter),
          fixed_text(tank.length_cyl),
          fixed_text(tank.length_con),
          fixed_text(static_cast<extended>(tank.angle) * degrees_per_radian),
          fixed_text(tank.min_signal),
          fixed_text(tank.max_signal),
          fixed_text(tank.zero_volume),
          fixed_text(span_volume(tank))};
}

ReportFigures report_figures(const Calculation& table) {
  ReportFigures figures = report_figures(table.tank);
  figures.zero = table.zero;
  figures.span = table.span;
  return figures;
}

}  // namespace fillmap
