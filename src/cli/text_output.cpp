// Lines of cells as fillmap-table prints them.

#include "cli/text_output.h"

#include <iostream>

namespace fillmap::cli {

void print_csv(const std::vector<Cells>& lines) {
  std::cout << delimited_lines(lines, csv_delimiter());
}

void print_grid(const std::vector<Cells>& lines, std::span<const std::size_t> widths) {
  std::cout << aligned_lines(lines, widths);
}

}  // namespace fillmap::cli
