#pragma once
// The calculation: from the texts of a tank as typed to ZERO, SPAN and the N + 2 rows of the
// linearisation table.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "calibration/table_formats.h"
#include "calibration/tank_texts.h"
#include "calibration/view.h"
#include "geometry/tank_state.h"
#include "platform/extended.h"

namespace fillmap {

class TDataSet;

// Texts the window and the report share with the calculation.
inline constexpr const char* zero_prefix = " Zero  = ";
inline constexpr const char* span_prefix = " Span = ";
inline constexpr const char* unknown_zero_caption = " Zero  = ?";
inline constexpr const char* unknown_span_caption = " Span = ?";

// One row of the table: its numbers and the stored 11-character texts of its five fields, in the
// table's column order.
struct TableRow {
  double input = 0;
  double output = 0;
  double height = 0;  // size units
  double volume = 0;  // volume units
  TextRow texts;
};

// Why a calculation stopped: a value the user is refused (its message as the error box shows it),
// or an error that left it (a text that is no number, a floating-point fault), with its text and
// the error itself for the window's standard exception box. `field` is the parameter it is
// about; an error while the table is made is about none. A table the instrument's model cannot
// resolve is refused once it is complete: the tank itself is sound, and its true geometry
// answers for it.
struct CalculationFailure {
  std::optional<ParameterField> field;
  std::string message;
  bool refused = false;
  std::exception_ptr error;
  bool unresolved = false;
};

// Everything a calculation gives, as one value.
struct Calculation {
  // The tank as typed, and as the calculation left it: the values read, the signal heights,
  // ZERO and the maximum volume.
  TankTexts typed;
  TankState tank;
  std::optional<CalculationFailure> failure;
  // Once ZERO and SPAN are known (also when a fault then ends the table): their fixed texts; the
  // rows made, every one unless a fault ended the table; the column titles, with the units once
  // the table is complete.
  std::string zero;
  std::string span;
  std::vector<TableRow> rows;
  TextRow columns;

  bool passed() const { return !failure; }
  // Whether the tank was read and checked in full: the calculation passed, or only its table was
  // refused as one the instrument's model cannot resolve.
  bool tank_known() const { return !failure || failure->unresolved; }
  bool has_figures() const { return !zero.empty(); }
  std::string zero_caption() const { return zero_prefix + zero; }
  std::string span_caption() const { return span_prefix + span; }
  // The table in texts, under the shape's name.
  TableTexts table_texts(const std::string& shape) const;
};

// Raises a calculation's failure: its error as it left, a refusal as an Exception with its
// message. For callers that calculate a tank the user's calculation has already passed.
[[noreturn]] void raise(const CalculationFailure& failure);

// Reads and checks the parameters of `texts` in their fixed order, works out the maximum height H
// and makes the table. The first value that fails its check, the first text that is no number
// and the first floating-point fault end it as its failure. The rows stand at `inputs` when given
// (N + 2 of them, from 0 to 1), at the even Inputs of N otherwise. The tank starts as `before`,
// whose results stay where the calculation ends before it replaces them.
Calculation calculate(const TankTexts& texts, const std::vector<float>& inputs = {},
                      const TankState& before = {});

// Shows a calculation's outcome through `view` as the window shows it: the output page first; a
// refused value beeps, shows its message, returns to the input page and focuses the field; an
// error about a field returns to the input page and focuses it; once ZERO and SPAN are known,
// their captions and the rows made go to `table`; an error then leaves unchanged, and a complete
// table titles the Height and Volume columns. Returns whether the table was made.
bool show_calculation(CalculationView& view, TDataSet& table, const Calculation& outcome);

// Computes ZERO and SPAN into `outcome` for its tank, read and checked by calculate with the
// maximum height H, and appends one row for each of `inputs`, in the units given by their items.
// A fault leaves as EMathError, and what was made before it stays in `outcome`.
void generate_table(Calculation& outcome, const std::string& size_unit,
                    const std::string& volume_unit, float max_height,
                    const std::vector<float>& inputs);

// The Inputs of a table of N points: 0, then a running sum of equal steps of 1 / (N + 1).
std::vector<float> even_inputs(int point_count);

// Empties `table` and appends one record a row, with the row's stored texts.
void fill_store(TDataSet& table, const std::vector<TableRow>& rows);

// The row `row` of `row_count` (counted from 1) with the stored texts of its numbers.
TableRow table_row(int row, int row_count, extended input, extended output, extended height,
                   extended volume);

// Converts a volume in cubic size units into the volume unit, by the positions in the unit
// lists. A position outside the tables is a range error.
float unit_factor_of(int size_index, int volume_index);
// The same for the unit items as typed; an item not in its list is a range error too.
float unit_factor_of(const std::string& size_unit, const std::string& volume_unit);
// Metres in one size unit, for the unit item as typed; an item not in its list is a range error.
double metres_per_size_unit(const std::string& size_unit);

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
// The same for a table as calculated, with its own ZERO and SPAN: a table of true volumes has
// the true tank's, not those of the instrument's model that its tank state holds.
ReportFigures report_figures(const Calculation& table);

}  // namespace fillmap
