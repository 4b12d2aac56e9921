// The core stays free of Qt, so that the window, fillmap-table and the tests run one calculation
// and fillmap-table needs no windowing library.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <regex>
#include <string>

#include "source_lines.h"

namespace {

// Fails for every line of the folders' sources that matches `include`.
void expect_no_include(std::initializer_list<const char*> folders, const std::regex& include) {
  const std::filesystem::path source = FILLMAP_SOURCE_DIR;
  int files = 0;
  for (const char* folder : folders) {
    for (const std::string& line :
         fillmap::testing::matching_lines(source / folder, include, files))
      ADD_FAILURE() << line;
  }
  EXPECT_GT(files, 10);
}

TEST(QtFreeCore, NoCoreSourceIncludesAQtHeader) {
  // src/platform/qt, a subfolder, is the Qt side.
  expect_no_include(
      {"src/vocabulary", "src/platform", "src/geometry", "src/calibration", "src/store",
       "src/exact", "src/analysis", "src/fill", "src/cli"},
      std::regex(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt|platform/qt/|ui/|widgets/|report/))"));
}

// A measured fill builds on the tank, its calculation and its true geometry; none of them on it.
TEST(QtFreeCore, NothingTheFillBuildsOnIncludesIt) {
  expect_no_include({"src/vocabulary", "src/platform", "src/geometry", "src/calibration",
                     "src/store", "src/exact", "src/analysis"},
                    std::regex(R"(^\s*#\s*include\s*[<"]fill/)"));
}

}  // namespace
