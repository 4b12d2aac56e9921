#pragma once
// A dished end as a solid of revolution on the cylinder's axis, in units of the cylinder's
// radius. In a plane through the axis its profile is one or two arcs of circles or ellipses.

#include <array>
#include <cstdint>

#include "exact/exact.h"

namespace fillmap::exact::detail {

// The profile point at the angle psi from `from` to `to` lies at the depth
// t = centre_t + semi_t * sin(psi) beyond the rim plane and the distance
// radius = centre_w + semi_w * cos(psi) from the axis. The angle keeps the profile smooth up to
// the end's apex, where the radius as a function of the depth has a square-root singularity.
struct Arc {
  double centre_t = 0, centre_w = 0, semi_t = 1, semi_w = 1, from = 0, to = 0;
  double depth(double psi) const;
  double radius(double psi) const;
  double radius_less_1(double psi) const;  // radius(psi) - 1, keeping its digits near the rim
};

struct Head {
  std::array<Arc, 2> arcs{};
  int count = 0;               // 0: a flat end
  bool half_spheroid = false;  // one arc centred on the rim's centre: hemisphere or ellipsoid
  double volume = 0;           // the full end
};

// The end of shape code 2 (flat) to 5, with the proportions `ends` for shapes 3 and 4.
Head make_head(std::uint8_t shape, const std::optional<Ends>& ends);

// How far the end reaches beyond the rim's centre in the direction (sin_a, cos_a) of the
// plane through the axis: the largest depth * sin_a + radius * cos_a; cos_a for a flat end.
double head_reach(const Head& head, double sin_a, double cos_a);

// The liquid in the end when the surface stands wet0 + slope * t above the lowest point of the
// rim's circle, measured in the slices' planes, over the slice at the depth t.
double head_volume_below(const Head& head, double wet0, double slope);

}  // namespace fillmap::exact::detail
