// The widgets are general: they include Qt, the standard library and one another, nothing of the
// program's window, tables or tanks, so that they build and link with Qt alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "source_lines.h"

namespace {

TEST(GeneralWidgets, IncludeNothingOfTheProgram) {
  const std::regex program_include(R"(^\s*#\s*include\s*"(?!widgets/))");
  int files = 0;
  for (const std::string& line : fillmap::testing::matching_lines(
           std::filesystem::path(FILLMAP_SOURCE_DIR) / "src/widgets", program_include, files))
    ADD_FAILURE() << line;
  EXPECT_GT(files, 0);
}

}  // namespace
