// The true geometry driven by arbitrary tanks, heights and volumes: a valid tank gives finite
// volumes within the tank and heights within its extent; any other tank gives NaN throughout.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "exact/exact.h"

namespace {

// The next newline-separated text of `rest` as a number (0 when it is not one).
double next_number(std::string& rest) {
  const auto end = rest.find('\n');
  const std::string text = rest.substr(0, end);
  rest = end == std::string::npos ? "" : rest.substr(end + 1);
  return std::strtod(text.c_str(), nullptr);
}

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Input: one byte of shape (0..7) and ends (0..3: the shape's first choice, DIN 28011, DIN 28013 or
// a head that does not close), then six numbers separated by newlines:
// diameter, length, cone, angle in radians, height, volume.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace fillmap::exact;
  Tank tank;
  tank.shape = data[0] % 8;
  const std::optional<fillmap::Ends> ends[] = {std::nullopt, fillmap::shallow_end_choices[1].value,
                                               fillmap::deep_end_choices[1].value,
                                               fillmap::Ends{0.8, 0.5}};
  tank.ends = ends[(data[0] / 8) % 4];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  tank.diameter = next_number(rest);
  tank.length = next_number(rest);
  tank.cone = next_number(rest);
  tank.angle = next_number(rest);
  const double height = next_number(rest);
  const double volume = next_number(rest);

  const Extent extent = fillmap::exact::extent(tank);
  const double full = full_volume(tank);
  const double below = volume_below(tank, height);
  const double level = level_for_volume(tank, volume);
  if (!valid(tank)) {
    require(std::isnan(table_height(tank)) && std::isnan(extent.lowest) && std::isnan(full) &&
            std::isnan(below) && std::isnan(level));
    return 0;
  }
  require(std::isfinite(table_height(tank)) && std::isfinite(full) && full > 0);
  require(std::isfinite(extent.lowest) && extent.lowest <= 0 && extent.highest > extent.lowest);
  if (!std::isnan(height)) require(below >= 0 && below <= full);
  if (!std::isnan(volume)) require(level >= extent.lowest && level <= extent.highest);
  // The level that holds what lies below the height, and the volume below that level.
  if (std::isfinite(below)) {
    require(std::isfinite(volume_below(tank, level_for_volume(tank, below))));
  }
  return 0;
}
