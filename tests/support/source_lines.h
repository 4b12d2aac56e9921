#pragma once
// The program's own sources read as text, for the tests of what a folder may include.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fillmap::testing {

// Each line of the files in `folder`, not in its subfolders, that matches `pattern`, as
// "file:number: line". `files` counts the files read.
inline std::vector<std::string> matching_lines(const std::filesystem::path& folder,
                                               const std::regex& pattern, int& files) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream file(entry.path());
    int number = 0;
    for (std::string line; std::getline(file, line);) {
      ++number;
      if (std::regex_search(line, pattern))
        found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

}  // namespace fillmap::testing
