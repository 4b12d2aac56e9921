// Lines of cells as fillmap-table prints them.

#include "cli/text_output.h"

#include <iostream>

#include "platform/conversions.h"

namespace fillmap::cli {

namespace {

// A field that holds the delimiter or a quote is quoted, as spreadsheets expect.
std::string csv_cell(const std::string& text, char delimiter) {
  // A field with neither the delimiter nor a quote comes back as it is, so "1.5" stays 1.5; only
  // the others are wrapped in quotes.
  if (text.find_first_of(std::string{delimiter, '"'}) == std::string::npos) return text;
  std::string quoted = "\"";
  // Each quote inside is doubled, so a"b becomes "a""b".
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

}  // namespace

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // Keeps the text from its first to its last non-space character; an empty or all-space text
  // gives "".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void print_csv(const std::vector<Cells>& lines) {
  // With a comma as decimal separator, "1,5" would split into two cells under a comma delimiter,
  // so the semicolon is used instead.
  const char delimiter = format_settings().decimal_separator == ',' ? ';' : ',';
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      std::cout << (i ? std::string(1, delimiter) : "") << csv_cell(trimmed(cells[i]), delimiter);
    std::cout << '\n';
  }
}

void print_grid(const std::vector<Cells>& lines, std::span<const std::size_t> widths) {
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string cell = trimmed(cells[i]);
      // A cell as wide as its column or wider still gets one space, so cells never touch. The
      // widths must have an entry for every cell of the longest row.
      line += std::string(widths[i] > cell.size() ? widths[i] - cell.size() : 1, ' ') + cell;
    }
    std::cout << line << '\n';
  }
}

}  // namespace fillmap::cli
