// The log's columns, its CSV and the checks on its shape.

#include "fill/fill_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "calibration/table_formats.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "vocabulary/vocabulary.h"

namespace fillmap::fill {

namespace {

// Turns the CSV text of a fill log into a FillLog of raw text cells and back, checks the log's
// shape, and reads numbers out of its cells only when asked. read_fill_log_csv drops a byte order
// mark, refuses the first byte that is not UTF-8 by its line, then pulls lines of cells from
// CsvReader; the header passes column_positions before any row is read, and the whole log passes
// checked_columns at the end. LogCells keeps a reference to the log and its checked positions,
// reads each cell through number_in and adds the cell's LogPlace to any error. logged_totals and
// logged_volume check only the header, so that a log still being typed has totals.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t";

// A text in quotes in a sentence that must stay on one line: its line breaks, tabs and other
// control characters shown as blanks.
std::string in_quotes(std::string_view text) {
  std::string quoted = "\"";
  // Bytes from 0x80 up are not below 0x20 once taken as unsigned, so UTF-8 characters pass through
  // unchanged; only ASCII control characters and DEL become blanks.
  for (const char c : text) quoted += static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ? ' ' : c;
  return quoted + '"';
}

std::string line_name(int line) { return "Line " + std::to_string(line); }

std::string too_many_rows() {
  return "The log has more than " + std::to_string(max_log_rows) + " rows.";
}

// "level, volume, ... or run".
std::string column_list() {
  std::string list;
  // With the seven names the first gets no separator, the last gets " or " and the rest ", ",
  // giving "level, volume, added, temperature, tank_temperature, exclude or run".
  for (std::size_t i = 0; i < column_names.size(); ++i)
    list += (i == 0                         ? ""
             : i + 1 == column_names.size() ? " or "
                                            : ", ") +
            std::string(column_names[i]);
  return list;
}

std::optional<Column> column_named(std::string_view name) {
  // Only ASCII letters are lowered, so "LEVEL" matches "level" but non-ASCII bytes are compared as
  // given.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto found = std::find(column_names.begin(), column_names.end(), lower);
  if (found == column_names.end()) return std::nullopt;
  // The index into column_names is the Column's value, because the array and the enumerators are
  // listed in the same order.
  return static_cast<Column>(found - column_names.begin());
}

ColumnPositions column_positions(const std::vector<std::string>& names) {
  if (names.size() > max_log_columns)
    throw FillLogError("The log has more than " + std::to_string(max_log_columns) + " columns.");
  ColumnPositions positions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() > max_cell_length)
      throw FillLogError("The name of the log's column " + std::to_string(i + 1) +
                         " is longer than " + std::to_string(max_cell_length) + " characters.");
    // Names are matched after trimming spaces and tabs, so " Level " is the level column; the
    // trimmed name is also what the messages quote.
    const std::string name = without_blanks(names[i]);
    const std::optional<Column> column = column_named(name);
    if (!column)
      throw FillLogError("The log's column " + in_quotes(name) + " is none of " + column_list() +
                         ".");
    auto& position = positions.at[static_cast<std::size_t>(*column)];
    // A second header naming a column already seen, in any letter case, is refused.
    if (position) throw FillLogError("The log has the column " + in_quotes(name) + " twice.");
    position = i;
  }
  if (!positions[Column::level]) throw FillLogError("The log has no \"level\" column.");
  if (positions[Column::volume] && positions[Column::added])
    throw FillLogError("The log has both a \"volume\" and an \"added\" column; it takes one.");
  if (!positions[Column::volume] && !positions[Column::added])
    throw FillLogError("The log has no \"volume\" or \"added\" column.");
  return positions;
}

// The offset of the first byte that does not belong to UTF-8 text, none when all do. Tank files
// are JSON, which holds nothing else.
std::optional<std::size_t> first_byte_not_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length of the character, and the range of its second byte that keeps it shortest,
    // off the surrogates and within U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The second byte's range is narrowed only for these leads: after 0xE0 and 0xF0 a smaller
      // second byte would be an overlong form, after 0xED a larger one a surrogate, after 0xF4 a
      // larger one a code point beyond U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Continuation bytes met as a lead, 0xC0, 0xC1 and 0xF5 to 0xFF start no character.
      return i;
    }
    // A sequence cut short by the end of the text is refused at its lead byte.
    if (text.size() - i < length) return i;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < low || byte > high) return i;
      // Bytes after the second always take the full continuation range.
      low = 0x80;
      high = 0xBF;
    }
    i += length;
  }
  return std::nullopt;
}

// Reads CSV a line of cells at a time, passing over blank lines. The delimiter is the header's:
// ";" when the first line with anything on it has one, else ",".
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  char delimiter() const { return delimiter_; }

  // The next line's cells; none at the end of the text.
  std::optional<std::vector<std::string>> next_line() {
    skip_blank_lines();
    if (at_end()) return std::nullopt;
    if (!delimiter_) {
      // find's npos makes the length huge and substr clamps it to the text's end, so a header on
      // the last line is read whole; a ";" inside a quoted header cell also selects ";".
      const std::string_view header =
          text_.substr(position_, text_.find('\n', position_) - position_);
      delimiter_ = header.find(';') == std::string_view::npos ? ',' : ';';
    }
    // The starting line is kept because a quoted cell may span lines and advance line_ before an
    // error names the line.
    const int line = line_;
    std::vector<std::string> cells;
    while (true) {
      // Checked before each push, so a line may hold exactly max_log_columns cells.
      if (cells.size() == max_log_columns)
        throw FillLogError(line_name(line) + " has more than " + std::to_string(max_log_columns) +
                           " cells.");
      cells.push_back(next_cell());
      if (cells.back().size() > max_cell_length)
        throw FillLogError(line_name(line) + " has a cell longer than " +
                           std::to_string(max_cell_length) + " characters.");
      if (at_end()) return cells;
      // After a cell the reader stands on a delimiter or a line break; a delimiter leads to
      // another cell, so "a,b," at the end of a line yields a third, empty cell.
      if (text_[position_++] == '\n') {
        ++line_;
        return cells;
      }
    }
  }

 private:
  bool at_end() const { return position_ == text_.size(); }
  bool at(char c) const { return !at_end() && text_[position_] == c; }
  bool at_cell_end() const { return at_end() || at(delimiter_) || at('\n'); }

  void skip_blank_lines() {
    while (!at_end()) {
      // With no line break left, the line runs to the end of the text.
      const std::size_t end = std::min(text_.find('\n', position_), text_.size());
      if (text_.substr(position_, end - position_).find_first_not_of(" \t\r") !=
          std::string_view::npos)
        return;
      // min keeps the position at the text's size when the last line is blank and has no line
      // break.
      position_ = std::min(end + 1, text_.size());
      ++line_;
    }
  }

  // A cell up to the delimiter or the line's end; the CR of a CRLF line end is not the cell's.
  std::string next_cell() {
    if (at('"')) return next_quoted_cell();
    std::string cell;
    while (!at_cell_end()) cell += text_[position_++];
    // The CR is dropped only where the cell ends at a line end or the text's end; a CR right
    // before a delimiter stays in the cell.
    if (!cell.empty() && cell.back() == '\r' && !at(delimiter_)) cell.pop_back();
    return cell;
  }

  // A cell in quotes: everything up to the closing quote, "" standing for a quote. Blanks and a
  // CR may follow it before the cell ends.
  std::string next_quoted_cell() {
    const int opened_on = line_;
    // Steps over the opening quote.
    ++position_;
    std::string cell;
    while (true) {
      if (at_end())
        throw FillLogError(line_name(opened_on) + ": a quote opens a cell and nothing closes it.");
      const char c = text_[position_++];
      // A quote followed by another is an escaped quote: the second is skipped and one quote is
      // kept; a lone quote closes the cell.
      if (c == '"' && !at('"')) break;
      if (c == '"') ++position_;
      if (c == '\n') ++line_;
      cell += c;
    }
    while (at(' ') || at('\t') || at('\r')) ++position_;
    // line_ here is the line the quote closed on, which may differ from the line the cell opened
    // on.
    if (!at_cell_end())
      throw FillLogError(line_name(line_) + ": a cell goes on after its closing quote.");
    return cell;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
  char delimiter_ = 0;
};

std::string csv_line(const std::vector<std::string>& cells, char delimiter) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += delimiter;
    line += quoted_cell(cells[i], delimiter);
  }
  // Every line ends with a line break, the last one too.
  line += '\n';
  return line;
}

}  // namespace

std::string without_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  // find_last_not_of cannot return npos here, since at least one non-blank character was found
  // above.
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string row_name(std::size_t index) { return "Row " + std::to_string(index + 1); }

FillLogError refusal(const std::string& where, std::string_view text, const std::string& problem) {
  return FillLogError(where + ": " + in_quotes(text) + ' ' + problem + '.');
}

double number_in(const std::string& text, const std::string& where, char decimal_separator,
                 bool decimal_comma) {
  // Beyond this no tank's level or volume lies, and a hundred thousand of them still add up.
  constexpr extended largest = 1e15L;
  // A cell holding only spaces or tabs counts as empty.
  if (without_blanks(text).empty()) throw FillLogError(where + " is empty.");
  char mark = '.';
  // The last of the candidate marks that occurs in the text wins: with separator "." and
  // decimal_comma, "2,5" finds no "." but finds ",", so it is read with a comma.
  for (const char other : {decimal_separator, decimal_comma ? ',' : '.'})
    if (text.find(other) != std::string::npos) mark = other;
  extended value = 0;
  try {
    value = StrToFloat(text, mark);
  } catch (const EConvertError&) {
    throw refusal(where, text, "is not a number");
  } catch (const EOverflow&) {
    // An overflow becomes infinity, so the check below refuses it as too large rather than as not
    // a number.
    value = std::numeric_limits<extended>::infinity();
  }
  // Written as a negated comparison so that a NaN fails it too and is refused.
  if (!(std::fabs(value) <= largest)) throw refusal(where, text, "is too large");
  return static_cast<double>(value);
}

LogCells::LogCells(const FillLog& log, char decimal_separator)
    : log_(log), positions_(checked_columns(log)), decimal_separator_(decimal_separator) {}

const std::string& LogCells::text(std::size_t row, Column column) const {
  // A static empty string lets a missing column return a reference like any present one.
  static const std::string none;
  return has(column) ? log_.rows[row][*positions_[column]] : none;
}

double LogCells::number(std::size_t row, Column column) const {
  try {
    return number_in(text(row, column), where(row, column), decimal_separator_, log_.decimal_comma);
  } catch (const FillLogError& fault) {
    // The message is kept and the cell's place is added, so callers can point at the cell.
    throw FillLogError(fault.what(), LogPlace{row, column});
  }
}

std::optional<double> LogCells::optional_number(std::size_t row, Column column) const {
  // A missing column's text is empty, so it gives none here just as a blank cell does.
  if (without_blanks(text(row, column)).empty()) return std::nullopt;
  return number(row, column);
}

bool LogCells::flag(std::size_t row, Column column) const {
  const std::string value = without_blanks(text(row, column));
  // Compared after trimming, so " 1 " is accepted as true.
  if (value != "" && value != "0" && value != "1") refuse(row, column, "must be 0, 1 or empty");
  return value == "1";
}

void LogCells::refuse(std::size_t row, Column column, const std::string& problem) const {
  throw FillLogError(refusal(where(row, column), text(row, column), problem).what(),
                     LogPlace{row, column});
}

std::string LogCells::where(std::size_t row, Column column) const {
  return row_name(row) + ", column " + in_quotes(without_blanks(log_.columns[*positions_[column]]));
}

ColumnPositions checked_columns(const FillLog& log) {
  const ColumnPositions positions = column_positions(log.columns);
  if (log.rows.size() > max_log_rows) throw FillLogError(too_many_rows());
  for (std::size_t i = 0; i < log.rows.size(); ++i) {
    const std::vector<std::string>& row = log.rows[i];
    // Rows must match the header exactly here; read_fill_log_csv pads short rows before this
    // check, so in that path only rows that are too long are refused.
    if (row.size() != log.columns.size())
      throw FillLogError(row_name(i) + " has " +
                         (row.size() < log.columns.size() ? "fewer" : "more") +
                         " cells than the log has columns.");
    for (std::size_t k = 0; k < row.size(); ++k)
      if (row[k].size() > max_cell_length)
        throw FillLogError(row_name(i) + ", column " + in_quotes(without_blanks(log.columns[k])) +
                           " is longer than " + std::to_string(max_cell_length) + " characters.");
  }
  return positions;
}

FillLog read_fill_log_csv(std::string_view contents) {
  if (contents.starts_with(byte_order_mark)) contents.remove_prefix(byte_order_mark.size());
  if (const auto offset = first_byte_not_utf8(contents))
    throw FillLogError(line_name(1 + static_cast<int>(std::count(
                                         contents.begin(), contents.begin() + *offset, '\n'))) +
                       " is not UTF-8 text.");
  CsvReader reader(contents);
  auto header = reader.next_line();
  if (!header) throw FillLogError("The log is empty: its first line must name its columns.");
  // Checks the header before any row is read, so a bad column name is reported before faults in
  // the rows.
  column_positions(*header);
  // A ";" delimiter marks the log as one whose numbers may use decimal commas.
  FillLog log{std::move(*header), {}, reader.delimiter() == ';'};
  while (auto cells = reader.next_line()) {
    // Tested before each push, so at most max_log_rows rows are kept.
    if (log.rows.size() == max_log_rows) throw FillLogError(too_many_rows());
    // Short rows are padded with empty texts; rows that are too long stay as they are for
    // checked_columns to refuse.
    if (cells->size() < log.columns.size()) cells->resize(log.columns.size());
    log.rows.push_back(std::move(*cells));
  }
  checked_columns(log);
  return log;
}

std::string fill_log_csv(const FillLog& log) {
  // The delimiter follows decimal_comma, the flag the reader sets from a ";" delimiter.
  const char delimiter = log.decimal_comma ? ';' : ',';
  std::string csv = csv_line(log.columns, delimiter);
  for (const std::vector<std::string>& row : log.rows) csv += csv_line(row, delimiter);
  return csv;
}

FillLog fill_log(const FillTexts& texts) {
  FillLog log{texts.columns, texts.rows, texts.decimal_comma};
  checked_columns(log);
  return log;
}

FillTexts fill_file_texts(const FillLog& log, std::map<std::string, std::string> settings) {
  return {log.columns, log.rows, std::move(settings), log.decimal_comma, {}};
}

void check_levels_inside(std::span<const Reading> readings, double lowest, double highest,
                         char decimal_separator) {
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& reading = readings[i];
    // The bounds are inclusive, and readings left out of the fit are passed over whatever their
    // level.
    if (reading.excluded || (reading.level >= lowest && reading.level <= highest)) continue;
    throw FillLogError(row_name(i) + ": the level " +
                           number_text(reading.level, decimal_separator, shown_decimals) +
                           " lies outside the tank (" +
                           number_text(lowest, decimal_separator, shown_decimals) + " to " +
                           number_text(highest, decimal_separator, shown_decimals) + ").",
                       LogPlace{i, Column::level});
  }
}

std::string number_text(double value, char decimal_separator, int decimals) {
  // Wide enough for every double in fixed notation, the smallest denormal's 326 characters too.
  char buffer[512];
  char* const end =
      (decimals == shortest
           ? std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed)
           : std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed,
                           decimals))
          .ptr;
  std::string text(buffer, end);
  // Only the point is replaced: 2.5 with "," gives "2,5", or "2,500" with three decimals.
  std::replace(text.begin(), text.end(), '.', decimal_separator);
  return text;
}

std::vector<std::optional<double>> logged_totals(const FillLog& log, char decimal_separator) {
  // Only the header is checked, so rows of any length and faulty cells are tolerated.
  const ColumnPositions positions = column_positions(log.columns);
  const bool added = positions[Column::added].has_value();
  const std::size_t at = *positions[added ? Column::added : Column::volume];
  std::vector<std::optional<double>> totals(log.rows.size());
  double total = 0;
  for (std::size_t row = 0; row < log.rows.size(); ++row) {
    // A row too short to reach the volume column is left without a total.
    if (at >= log.rows[row].size()) continue;
    try {
      const double logged = number_in(log.rows[row][at], {}, decimal_separator, log.decimal_comma);
      // With "added", 100, then a blank, then 50 give totals 100, none, 150; with "volume" each
      // row's total is its own number.
      total = added ? total + logged : logged;
      totals[row] = total;
    } catch (const FillLogError&) {
    }
  }
  return totals;
}

double logged_volume(const FillLog& log, char decimal_separator) {
  checked_columns(log);
  const std::vector<std::optional<double>> totals = logged_totals(log, decimal_separator);
  // Searches from the last row for the last row that has a total; with none, the volume is 0.
  const auto last =
      std::find_if(totals.rbegin(), totals.rend(),
                   [](const std::optional<double>& total) { return total.has_value(); });
  return last == totals.rend() ? 0 : **last;
}

}  // namespace fillmap::fill
