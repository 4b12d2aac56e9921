#pragma once
// A dished end as a solid of revolution on the cylinder's axis, in units of the cylinder's
// radius. Its profile is one or two arcs of circles or ellipses in a plane through the axis.

#include <array>
#include <cstdint>

#include "exact/exact.h"

namespace fillmap::exact::detail {

// The profile radius(t) = centre_w + semi_w * sqrt(1 - ((t - centre_t) / semi_t)^2) for the depth
// t from `from` to `to`, measured along the axis outward from the rim plane.
struct Arc {
  double centre_t = 0, centre_w = 0, semi_t = 1, semi_w = 1, from = 0, to = 1;
  double radius(double t) const;
};

struct Head {
  std::array<Arc, 2> arcs{};
  int count = 0;               // 0: a flat end
  bool half_spheroid = false;  // one arc centred on the rim's centre: hemisphere or ellipsoid
  double volume = 0;           // the full end
};

// The end of shape code 2 (flat) to 5, with the shallow end's proportions `ends`.
Head make_head(std::uint8_t shape, ShallowEnds ends);

// How far the end reaches beyond the rim's centre in the direction (sin a, cos a) of the
// axis' plane: the largest t * sin_a + radius(t) * cos_a, cos_a for a flat end.
double head_reach(const Head& head, double sin_a, double cos_a);

// The liquid in the end when the surface cuts the slice at depth t at w0 + slope * t.
double head_volume_below(const Head& head, double w0, double slope);

}  // namespace fillmap::exact::detail
