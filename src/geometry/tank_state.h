#pragma once
// The record of one tank's parameters and results: the calculation fills it, the geometry
// evaluates levels on it, the report prints it. Each front end owns the tanks it works on and
// passes them explicitly, so that several tanks can be calculated at once.

#include <cstdint>

#include "vocabulary/vocabulary.h"

namespace fillmap {

struct TankState {
  float diameter = 0;           // d, of the sphere, the cylinder and the cone's base (size units)
  float angle = 0;              // a, inclination of a cylinder's axis from the horizontal (radians)
  float length_cyl = 0;         // L, length of the cylindrical part (size units)
  float length_con = 0;         // L1, height of the cone under the vertical cylinder (size units)
  float level_height = 0;       // height of the liquid at the last evaluated level (size units)
  float level_volume = 0;       // volume at the last evaluated level
  float min_signal = 0;         // h1, height of the minimum sensor signal (size units)
  float max_signal = 0;         // h2, height of the maximum sensor signal (size units)
  float zero_volume = 0;        // ZERO, volume at h1 (volume units)
  float max_volume = 0;         // volume at h2, ZERO + SPAN (volume units)
  std::uint8_t tank_shape = 0;  // shape code 0..5, the item index of the shape radio group
};

}  // namespace fillmap
