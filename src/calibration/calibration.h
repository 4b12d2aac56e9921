#pragma once
// The calculation: from the texts of the input page to ZERO, SPAN and the N + 2 rows of the
// linearisation table in the record store.

#include <string>
#include <vector>

#include "calibration/view.h"
#include "platform/extended.h"

namespace fillmap {

class TDataSet;
struct TankState;

// Texts the window and the report share with the calculation.
inline constexpr const char* zero_prefix = " Zero  = ";
inline constexpr const char* span_prefix = " Span = ";
inline constexpr const char* unknown_zero_caption = " Zero  = ?";
inline constexpr const char* unknown_span_caption = " Span = ?";
inline constexpr int max_points = 25;

// Reads and checks the parameters in their fixed order, works out the maximum height H and runs
// generate_table. Returns true when every value passed and the table was made. A value that
// fails its check beeps, shows its message, returns to the input page and focuses the field; a
// text that is no number returns to the input page, focuses the field and lets the conversion
// error leave unchanged. Floating-point faults of the table leave as EMathError. The rows stand
// at `inputs` when given (N + 2 of them, from 0 to 1), at the even Inputs of N otherwise.
bool calculate(CalculationView& view, TDataSet& table, const std::vector<float>& inputs = {});

// The Inputs of a table of N points: 0, then a running sum of equal steps of 1 / (N + 1).
std::vector<float> even_inputs(int point_count);

// Computes ZERO and SPAN, writes their captions, refills `table` with one row per Input and
// titles the grid's Height and Volume columns. Expects `tank_state` filled and checked by
// calculate.
void generate_table(CalculationView& view, TDataSet& table, float max_height,
                    const std::vector<float>& inputs);

// The store's rows: emptying it, and appending row `row` of `row_count` (counted from 1) with
// the stored texts of its numbers.
void empty_store(TDataSet& table);
void append_row(TDataSet& table, int row, int row_count, extended input, extended output,
                extended height, extended volume);

// Converts a volume in cubic size units into the volume unit, by the positions in the unit
// lists. A position outside the tables is a range error.
float unit_factor_of(int size_index, int volume_index);

// The fixed text of every number FILLMAP shows: seven significant digits, three decimals.
std::string fixed_text(extended value);

// SPAN, the volume between the two signal heights. It stays extended: the output page and the
// report print it without rounding it to a float first.
extended span_volume(const TankState& tank);

// The numbers of the report's title band as fixed texts: the dimensions and heights in size
// units, the angle back in degrees, ZERO and SPAN in volume units.
struct ReportFigures {
  std::string diameter;
  std::string length_cyl;
  std::string length_con;
  std::string angle_degrees;
  std::string min_signal;
  std::string max_signal;
  std::string zero;
  std::string span;
};
ReportFigures report_figures(const TankState& tank);

}  // namespace fillmap
