#pragma once
// The log of a measured fill as it was written: a header naming the columns and a row of texts
// for each reading of the instrument, kept exactly as given, so that the window edits what the
// user typed and a tank file keeps it. Numbers are read from the texts only when the log is
// corrected (corrections.h).
//
// Messages name a row by its number among the log's rows, the first row under the header being
// row 1, as the window's grid numbers them; a fault in the text of a CSV file itself is named by
// the file's line.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/tank_file.h"
#include "fill/reading.h"

namespace fillmap::fill {

// The columns a log may have. `level` is the instrument's reading (size units, from its own
// zero); the volume comes either as `volume`, the total since the first batch, or as `added`,
// each batch (volume units). The rest are optional: the liquid's temperature at the meter and in
// the tank (degrees C), `exclude` (1 leaves the row out of the fit; 0 or empty keeps it) and
// `run` (the label of one fill or drain among several in the log; empty, the row belongs to the
// run of the row above it, and the first row's empty run is the unnamed one).
enum class Column { level, volume, added, temperature, tank_temperature, exclude, run };
inline constexpr std::array<const char*, 7> column_names = {
    "level", "volume", "added", "temperature", "tank_temperature", "exclude", "run"};

// Where each column stands in the log's rows; none for a column the log does not have.
struct ColumnPositions {
  std::array<std::optional<std::size_t>, column_names.size()> at;

  const std::optional<std::size_t>& operator[](Column column) const {
    return at[static_cast<std::size_t>(column)];
  }
};

// The row of the log a fault lies in (as an index of its rows) and, where it lies in one cell,
// the cell's column.
struct LogPlace {
  std::size_t row = 0;
  std::optional<Column> column;

  bool operator==(const LogPlace&) const = default;
};

// What is wrong with a log, as one sentence for the user, and where it lies when it lies in a row.
class FillLogError : public std::runtime_error {
 public:
  explicit FillLogError(const std::string& what, std::optional<LogPlace> place = std::nullopt)
      : std::runtime_error(what), place_(place) {}
  const std::optional<LogPlace>& place() const { return place_; }

 private:
  std::optional<LogPlace> place_;
};

// What a log may hold, so that a file from anywhere cannot exhaust the memory.
inline constexpr std::size_t max_log_rows = 100000;
inline constexpr std::size_t max_log_columns = 64;
inline constexpr std::size_t max_cell_length = 1000;

struct FillLog {
  std::vector<std::string> columns;            // the header's names, as given
  std::vector<std::vector<std::string>> rows;  // a text for each column, as given
  // Whether its numbers may have a decimal comma whatever the user's separator: those of a log
  // read from CSV separated by ";" may.
  bool decimal_comma = false;

  bool operator==(const FillLog&) const = default;
};

// The positions of the log's columns, after checking its shape: names known in any letter case
// and with blanks around them, each given once, "level" and one of "volume" and "added"; a text
// for every column in every row; no more rows, columns and characters than the limits above.
// Raises FillLogError otherwise.
ColumnPositions checked_columns(const FillLog& log);

// Reads a log from CSV: a header row, then a row a reading. Cells are separated by ";" when the
// header line has one, else by ","; a cell in quotes may hold both, line breaks and "" for a
// quote. A UTF-8 byte order mark, CRLF line ends and blank lines are accepted; a row with fewer
// cells than the header leaves the rest empty. Raises FillLogError for text that is not UTF-8, a
// quote that does not close, a log beyond the limits and a log that checked_columns refuses.
FillLog read_fill_log_csv(std::string_view contents);

// The log as CSV, header first, each text as kept; read_fill_log_csv gives the same log back.
// Cells are separated by ",", or by ";" for a log that has decimal commas.
std::string fill_log_csv(const FillLog& log);

// The log of a tank file's fill, checked as checked_columns checks it.
FillLog fill_log(const FillTexts& texts);
// The log as a tank file keeps it, with the fit's settings given.
FillTexts fill_file_texts(const FillLog& log, std::map<std::string, std::string> settings);

// What each row holds since the first batch, as far as the volumes are numbers: its total, or
// the batches added up to it; none for a row whose volume is not a number yet, which adds
// nothing to the rows below it. Only the header is checked (as checked_columns checks it), so
// that a log being typed, a fault in it still, has its totals.
std::vector<std::optional<double>> logged_totals(const FillLog& log, char decimal_separator);
// The volume the log's rows hold since the first batch: the last of logged_totals, 0 for a log
// without one. Checks the log as checked_columns does.
double logged_volume(const FillLog& log, char decimal_separator);

// The text without the blanks (spaces and tabs) around it.
std::string without_blanks(std::string_view text);

// "Row 7" for the row at index 6.
std::string row_name(std::size_t index);

// The error for a text that is not what it should be: `where`, the text in quotes, then
// `problem`, as `Row 7, column "exclude": "yes" must be 0, 1 or empty.` The text's line breaks
// show as blanks, so that the sentence stays on one line.
FillLogError refusal(const std::string& where, std::string_view text, const std::string& problem);

// The number in `text`, written with a point, with `decimal_separator` or, when `decimal_comma`,
// with a comma. Raises FillLogError for an empty text, one that is not a number and a number
// beyond 1e15, too large for any tank, each sentence beginning with `where`:
// `Row 7, column "level": "1,2x" is not a number.`
double number_in(const std::string& text, const std::string& where, char decimal_separator,
                 bool decimal_comma);

// The cells of a log, read as what each column holds. Making it checks the log as
// checked_columns does.
class LogCells {
 public:
  LogCells(const FillLog& log, char decimal_separator);

  std::size_t rows() const { return log_.rows.size(); }
  bool has(Column column) const { return positions_[column].has_value(); }
  // The text as given; empty for a column the log does not have.
  const std::string& text(std::size_t row, Column column) const;
  double number(std::size_t row, Column column) const;
  // None when the cell is blank or the column missing.
  std::optional<double> optional_number(std::size_t row, Column column) const;
  // 1 true, 0 or blank false.
  bool flag(std::size_t row, Column column) const;
  // Raises FillLogError: the cell's row and column, its text, then `problem`.
  [[noreturn]] void refuse(std::size_t row, Column column, const std::string& problem) const;

 private:
  std::string where(std::size_t row, Column column) const;

  const FillLog& log_;
  ColumnPositions positions_;
  char decimal_separator_;
};

// Refuses a reading whose level lies outside `lowest` to `highest` (the tank's extent as the
// instrument reads it), naming its row; readings left out of the fit are not asked.
void check_levels_inside(std::span<const Reading> readings, double lowest, double highest,
                         char decimal_separator);

// A number as the log's sentences write it: with `decimals` decimals, or by default in as few
// digits as tell it apart, and the decimal separator given.
inline constexpr int shortest = -1;
std::string number_text(double value, char decimal_separator, int decimals = shortest);

}  // namespace fillmap::fill
