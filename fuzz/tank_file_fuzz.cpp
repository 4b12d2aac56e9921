// A tank file from arbitrary bytes, as one that came by e-mail: it must be read or refused with
// the tank file's own error, and what was read writes a file that reads as the same; a fill in it
// is a log or the log's own error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calibration/tank_file.h"
#include "fill/fill_log.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fillmap;
  TankFile file;
  try {
    file = read_tank_file(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const TankFileError&) {
    return 0;
  }
  const std::string contents = tank_file_contents(file);
  require(read_tank_file(contents) == file);
  require(read_tank(contents) == file.tank);
  if (!file.fill) return 0;
  try {
    const fill::FillLog log = fill::fill_log(*file.fill);
    FillTexts again = fill::fill_file_texts(log, file.fill->settings);
    again.details = file.fill->details;
    require(again == *file.fill);
  } catch (const fill::FillLogError&) {
  }
  return 0;
}
