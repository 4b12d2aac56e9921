#pragma once
// The calibration table as every writer shows it: the record store's fields, the column titles
// of the grid, the report and fillmap-table, and the items of the two unit lists. Everything that
// names a column or a unit reads it here, so that no title can differ between them.

#include <array>
#include <string>
#include <string_view>

namespace fillmap {

// One column of the table: the record store's field and the column's title.
struct TableColumn {
  const char* field;
  const char* title;
};

inline constexpr std::array<TableColumn, 5> table_columns = {{
    {"Point", "Point"},
    {"Input", "Input (norm)"},
    {"Output", "Output (norm)"},
    {"Height", "Height"},
    {"Volume", "Volume"},
}};

// The columns of the normalized Input and Output, and the two whose titles carry the chosen unit
// once a table is made.
inline constexpr int input_column = 1;
inline constexpr int output_column = 2;
inline constexpr int height_column = 3;
inline constexpr int volume_column = 4;

// Every field holds its text right-justified to this many characters.
inline constexpr int field_width = 11;

// The items of the size and volume unit lists, in list order; the calculation's unit factors
// follow the same positions.
inline constexpr std::array<const char*, 2> size_units = {"meters", "feet"};
inline constexpr std::array<const char*, 4> volume_units = {"m3", "liters", "US gal", "ft3"};

// The title of a column with a unit in brackets: "Height (meters)".
inline std::string title_with_unit(int column, std::string_view unit) {
  return std::string(table_columns[static_cast<std::size_t>(column)].title) + " (" +
         std::string(unit) + ")";
}

// The title of a column of levels read on the tank, in the size unit: "Level (meters)".
inline std::string level_title(std::string_view size_unit) {
  std::string title = "Level (";
  title += size_unit;
  title += ')';
  return title;
}

}  // namespace fillmap
