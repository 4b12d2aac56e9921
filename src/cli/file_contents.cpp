/*
 * Reads a whole file as bytes and turns a failed open, a folder or a failed read into a
 * TankFileError carrying the system's message.
 */
#include "cli/file_contents.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calibration/tank_file.h"

namespace fillmap::cli {

std::string file_contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TankFileError(std::strerror(errno));
  if (std::error_code error; std::filesystem::is_directory(file, error))
    throw TankFileError(std::strerror(EISDIR));
  std::ostringstream contents;
  contents << in.rdbuf();
  // An empty file leaves `in` good and gives "".
  if (in.bad()) throw TankFileError(std::strerror(errno));
  return contents.str();
}

}  // namespace fillmap::cli
