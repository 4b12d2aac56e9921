#pragma once
// What a tank really holds. The table is the instrument's model of the tank; these routines
// work out, in double precision, the volume below a horizontal liquid surface from the tank's
// true shape, so that the program can say how far the table is from the tank.
//
// Heights are measured vertically, in size units, from the table's own level 0: the lowest
// point of the sphere, the cone's apex, the lowest point of the cylinder's shell. Dished ends of
// an inclined tank hang below 0 and rise above the table's maximum height H; their liquid is
// counted wherever it lies. Volumes are in cubic size units.

#include <cstdint>
#include <optional>

#include "vocabulary/vocabulary.h"

namespace fillmap::exact {

struct Tank {
  std::uint8_t shape = 0;    // shape code 0..5, as the shape radio group numbers them
  double diameter = 0;       // d of the sphere, the cylinder and the cone's base
  double length = 0;         // L, the cylindrical part (shapes 1..5)
  double cone = 0;           // L1, the height of the cone under the upright cylinder (shape 1)
  double angle = 0;          // inclination of a cylinder's axis from the horizontal, radians
  std::optional<Ends> ends;  // of shapes 3 and 4; none: the shape's first choice
};

// The true lowest and highest point of the tank on the table's datum.
struct Extent {
  double lowest = 0;
  double highest = 0;
};

// The tanks these routines answer for: a shape code 0..5; a diameter d, and for shapes 1..5 a
// length L, between min_dimension and max_dimension; for shape 1 a cone L1 of 0 or in that range;
// for shapes 2..5 an angle from 0 to below pi/2; for shapes 3 and 4 ends that close a head.
// Fields a shape does not use are ignored. Every such tank gives finite answers for finite
// arguments; for any other tank every routine below answers NaN. The range of sizes is far wider
// than the calculation's 32-bit fields can hold, yet keeps every volume a finite double.
inline constexpr double min_dimension = 1e-100;
inline constexpr double max_dimension = 1e100;
bool valid(const Tank& tank);

// H as the calculation defines it: the height the table's level 1 stands for.
double table_height(const Tank& tank);

Extent extent(const Tank& tank);

// Everything the tank holds, ends included.
double full_volume(const Tank& tank);

// The liquid below the horizontal surface at `height`: 0 at or below the lowest point, the full
// volume at or above the highest; never decreasing in between. NaN for a NaN height.
double volume_below(const Tank& tank, double height);

// The height at which the tank holds `volume`, 0 <= volume <= full_volume(tank); the inverse of
// volume_below. A volume of 0 or less gives the lowest point, one of the full volume or more the
// highest; NaN gives NaN.
double level_for_volume(const Tank& tank, double volume);

}  // namespace fillmap::exact
