#pragma once
// Lines of cells as fillmap-table prints them: CSV for spreadsheets, a grid for people.

#include <span>
#include <string>
#include <vector>

namespace fillmap::cli {

using Cells = std::vector<std::string>;

std::string trimmed(const std::string& text);

// One CSV line a row of cells, each trimmed; the delimiter is "," or, where the decimal
// separator is a comma, ";". An empty row prints an empty line.
void print_csv(const std::vector<Cells>& lines);

// Each cell trimmed and right-aligned in its column's width, with at least one space before it.
void print_grid(const std::vector<Cells>& lines, std::span<const std::size_t> widths);

}  // namespace fillmap::cli
