#include "exact/head.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "exact/section.h"

namespace fillmap::exact::detail {

using std::numbers::pi;

namespace {

// pi times the integral of radius^2 over the depth from the angle psi1 to psi2: the volume of
// revolution of that part of the arc.
double revolved(const Arc& arc, double psi1, double psi2) {
  const double c = arc.centre_w, b = arc.semi_w;
  const auto antiderivative = [&](double psi) {
    const double s = std::sin(psi);
    return c * c * s + c * b * (psi + s * std::cos(psi)) + b * b * (s - s * s * s / 3);
  };
  return pi * arc.semi_t * (antiderivative(psi2) - antiderivative(psi1));
}

// A torispherical end: a crown of radius `crown` meets a knuckle of radius `knuckle` where
// their circles touch, and the knuckle meets the cylinder at the rim plane.
Head torispherical(double crown, double knuckle) {
  // The crown's centre lies on the axis `behind` the rim plane, at the distance
  // crown - knuckle from the knuckle's centre (1 - knuckle from the axis, in the rim plane):
  // behind^2 = (crown - knuckle)^2 - (1 - knuckle)^2. Both circles share their normal at the
  // junction, at the angle psi with sin(psi) = behind / (crown - knuckle).
  const double behind = std::sqrt((crown - 1) * (crown + 1 - 2 * knuckle));
  const double junction = std::asin(behind / (crown - knuckle));
  Head head;
  head.count = 2;
  head.arcs[0] = {0, 1 - knuckle, knuckle, knuckle, 0, junction};
  head.arcs[1] = {-behind, 0, crown, crown, junction, pi / 2};
  return head;
}

}  // namespace

double Arc::depth(double psi) const { return centre_t + semi_t * std::sin(psi); }

double Arc::radius(double psi) const { return centre_w + semi_w * std::cos(psi); }

double Arc::radius_less_1(double psi) const {
  const double half = std::sin(psi / 2);
  return (centre_w + semi_w - 1) - 2 * semi_w * half * half;
}

Head make_head(std::uint8_t shape, const std::optional<Ends>& ends) {
  Head head;
  if (shape != shape_flat_ends) {
    // A hemisphere is the half spheroid as deep as the rim's radius.
    const auto* choices = end_choices(shape);
    const Ends end = choices ? ends.value_or(choices->front().value) : Ends{0, 0, 0.5};
    if (end.crown != 0) {
      // Crown and knuckle radii in units of the rim radius d/2.
      head = torispherical(2 * end.crown, 2 * end.knuckle);
    } else {
      head.count = 1;
      head.half_spheroid = true;
      head.arcs[0] = {0, 0, 2 * end.depth, 1, 0, pi / 2};
    }
  }
  for (int i = 0; i < head.count; ++i) {
    head.volume += revolved(head.arcs[i], head.arcs[i].from, head.arcs[i].to);
  }
  return head;
}

double head_reach(const Head& head, double sin_a, double cos_a) {
  double reach = cos_a;
  for (int i = 0; i < head.count; ++i) {
    const Arc& arc = head.arcs[i];
    // The point of the whole ellipse furthest in that direction, kept on the arc: along the arc
    // the reach rises up to that point and falls beyond it, so the kept point is the arc's
    // furthest.
    const double psi =
        std::clamp(std::atan2(arc.semi_t * sin_a, arc.semi_w * cos_a), arc.from, arc.to);
    reach = std::max(reach, arc.depth(psi) * sin_a + arc.radius(psi) * cos_a);
  }
  return reach;
}

namespace {

struct Cut {
  double psi = 0;
  bool touching = false;  // the surface touches the slice's circle there
};

// The part of the end along one arc, split where the surface touches a slice's circle: between
// two cuts every slice is dry, full or cut across.
double arc_volume_below(const Arc& arc, double wet0, double slope) {
  std::array<Cut, 6> cuts{};
  int count = 0;
  const auto add = [&](Cut cut) {  // kept in order of the angle
    int k = count++;
    for (; k > 0 && cuts[k - 1].psi > cut.psi; --k) cuts[k] = cuts[k - 1];
    cuts[k] = cut;
  };
  add({arc.from, false});
  add({arc.to, false});
  // The surface meets the profile (side 1) or its mirror image below the axis (side -1) where
  // w0 + slope * depth(psi) = side * radius(psi) with w0 = wet0 - 1, that is where
  // slope * semi_t * sin(psi) - side * semi_w * cos(psi) = -p, or norm * sin(psi - phase) = -p.
  for (const double side : {1.0, -1.0}) {
    const double p = wet0 - 1 + slope * arc.centre_t - side * arc.centre_w;
    const double norm = std::hypot(slope * arc.semi_t, arc.semi_w);
    if (!(std::abs(p) <= norm)) continue;
    const double phase = std::atan2(side * arc.semi_w, slope * arc.semi_t);
    const double turn = std::asin(-p / norm);
    for (double psi : {phase + turn, phase + pi - turn}) {
      if (psi > pi) psi -= 2 * pi;
      if (psi > arc.from && psi < arc.to) add({psi, true});
    }
  }
  // The slice's lowest point lies 1 - radius above the rim circle's, in the slice's plane.
  const auto wet = [&](double psi) {
    return arc.radius_less_1(psi) + wet0 + slope * arc.depth(psi);
  };
  const auto wetted = [&](double psi) {
    return segment_area(arc.radius(psi), wet(psi)) * arc.semi_t * std::cos(psi);
  };
  double volume = 0;
  for (int k = 0; k + 1 < count; ++k) {
    const Cut &first = cuts[k], &last = cuts[k + 1];
    if (!(last.psi > first.psi)) continue;
    const double middle = (first.psi + last.psi) / 2;
    const double middle_wet = wet(middle);
    if (middle_wet >= 2 * arc.radius(middle)) {
      volume += revolved(arc, first.psi, last.psi);
    } else if (middle_wet > 0) {
      volume += integrate_wetted(wetted, first.psi, last.psi, first.touching, last.touching);
    }
  }
  return volume;
}

}  // namespace

double head_volume_below(const Head& head, double wet0, double slope) {
  if (head.count == 0) return 0;
  // Every slice lies within the rim's circle, seen along the axis.
  const double depth = head.arcs[head.count - 1].depth(head.arcs[head.count - 1].to);
  if (std::min(wet0, wet0 + slope * depth) >= 2) return head.volume;
  if (std::max(wet0, wet0 + slope * depth) <= 0) return 0;
  if (slope == 0 && head.half_spheroid) {
    // A level surface across a half spheroid: the fraction 3q^2 - 2q^3 of a sphere filled to q.
    const double q = wet0 / 2;
    return head.volume * q * q * (3 - 2 * q);
  }
  double volume = 0;
  for (int i = 0; i < head.count; ++i) volume += arc_volume_below(head.arcs[i], wet0, slope);
  return volume;
}

}  // namespace fillmap::exact::detail
