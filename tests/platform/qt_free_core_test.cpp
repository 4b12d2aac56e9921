// The core stays free of Qt, so that the window, fillmap-table and the tests run one calculation
// and fillmap-table needs no windowing library.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "source_lines.h"

namespace {

TEST(QtFreeCore, NoCoreSourceIncludesAQtHeader) {
  const std::filesystem::path source = FILLMAP_SOURCE_DIR;
  const std::regex qt_include(
      R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt|platform/qt/|ui/|widgets/|report/))");
  int files = 0;
  // src/platform/qt, a subfolder, is the Qt side.
  for (const char* folder : {"src/vocabulary", "src/platform", "src/geometry", "src/calibration",
                             "src/store", "src/exact", "src/analysis", "src/cli"}) {
    for (const std::string& line :
         fillmap::testing::matching_lines(source / folder, qt_include, files))
      ADD_FAILURE() << line;
  }
  EXPECT_GT(files, 10);
}

}  // namespace
