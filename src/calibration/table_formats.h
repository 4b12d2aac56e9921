#pragma once
// The calculated table as it leaves the program: fillmap-table's JSON, CSV and text, and the
// tab-separated text the window copies. The command-line tool and the window write through these
// same functions, so that a file saved from the window equals the tool's output for that tank.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace fillmap {

using TextRow = std::vector<std::string>;

// A calculated table in texts: the shape's name ("Spherical"), ZERO and SPAN as the captions
// print them without their prefixes, the column titles with their units and every row's stored
// 11-character texts.
struct TableTexts {
  std::string shape;
  std::string zero;
  std::string span;
  TextRow columns;
  std::vector<TextRow> rows;
};

// A caption's value: " Zero  = 0.000" without " Zero  = ".
std::string caption_value(const std::string& caption, const char* prefix);

// One JSON object on one line, keys in a fixed order.
std::string table_json(const TableTexts& table);
// The titles, then one line a row, the texts trimmed; the delimiter is ",", or ";" where the
// decimal separator is a comma.
std::string table_csv(const TableTexts& table);
// As table_csv, with tabs between the texts: what a spreadsheet takes from the clipboard.
std::string table_tab_separated(const TableTexts& table);
// The shape, the two captions, then the grid as a person reads it.
std::string table_text(const TableTexts& table);

// A cell as CSV writes it: in quotes, with "" for a quote, when it holds the delimiter, a quote or
// a line break, as spreadsheets expect; as it is otherwise.
std::string quoted_cell(const std::string& text, char delimiter);
// Lines of cells, each trimmed of its blanks and quoted as quoted_cell quotes it, joined by
// `delimiter`.
std::string delimited_lines(const std::vector<TextRow>& lines, char delimiter);
// The CSV delimiter for the decimal separator in force.
char csv_delimiter();
// Lines of cells, each trimmed and right-aligned in its column's width with at least one blank
// before it.
std::string aligned_lines(const std::vector<TextRow>& lines, std::span<const std::size_t> widths);

}  // namespace fillmap
