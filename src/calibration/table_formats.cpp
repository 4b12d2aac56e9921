// The table's formats for the clipboard, files and standard output.

#include "calibration/table_formats.h"

#include <nlohmann/json.hpp>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"

namespace fillmap {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The titles followed by the rows.
std::vector<TextRow> titled_rows(const TableTexts& table) {
  // The titles become the first line, so CSV, tab-separated and text output all open with the same
  // header row.
  std::vector<TextRow> lines{table.columns};
  lines.insert(lines.end(), table.rows.begin(), table.rows.end());
  return lines;
}

}  // namespace

std::string quoted_cell(const std::string& text, char delimiter) {
  // Only the delimiter, a double quote, CR or LF calls for quotes: "1,5" is quoted with ',' as the
  // delimiter but left bare with ';'.
  if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

std::string caption_value(const std::string& caption, const char* prefix) {
  // Drops as many leading characters as the prefix has; the caption is taken to begin with that
  // prefix.
  return caption.substr(std::string(prefix).size());
}

std::string table_json(const TableTexts& table) {
  // ordered_json keeps insertion order, so the keys come out as shape, zero, span, columns, rows.
  nlohmann::ordered_json out;
  out["shape"] = table.shape;
  out["zero"] = table.zero;
  out["span"] = table.span;
  out["columns"] = table.columns;
  out["rows"] = table.rows;
  return out.dump() + '\n';
}

std::string delimited_lines(const std::vector<TextRow>& lines, char delimiter) {
  std::string text;
  for (const TextRow& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) text += delimiter;
      text += quoted_cell(trimmed(cells[i]), delimiter);
    }
    text += '\n';
  }
  return text;
}

// A decimal comma would split every number at ',', so the list separator becomes ';' then.
char csv_delimiter() { return format_settings().decimal_separator == ',' ? ';' : ','; }

std::string table_csv(const TableTexts& table) {
  return delimited_lines(titled_rows(table), csv_delimiter());
}

std::string table_tab_separated(const TableTexts& table) {
  return delimited_lines(titled_rows(table), '\t');
}

std::string aligned_lines(const std::vector<TextRow>& lines, std::span<const std::size_t> widths) {
  std::string text;
  for (const TextRow& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string cell = trimmed(cells[i]);
      // A cell as wide as its column or wider still gets one blank, so neighbours never touch;
      // widths needs an entry for every cell position.
      text.append(widths[i] > cell.size() ? widths[i] - cell.size() : 1, ' ');
      text += cell;
    }
    text += '\n';
  }
  return text;
}

std::string table_text(const TableTexts& table) {
  constexpr std::size_t widths[] = {7, 14, 14, 17, 17};
  return tank_title(table.shape) + '\n' + zero_prefix + table.zero + '\n' + span_prefix +
         table.span + "\n\n" + aligned_lines(titled_rows(table), widths);
}

}  // namespace fillmap
