#include "exact/head.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "exact/section.h"

namespace fillmap::exact::detail {

using std::numbers::pi;

namespace {

// sqrt(1 - u^2), formed as a product so that it keeps its digits near u = +-1.
double rest(double u) { return std::sqrt(std::max(0.0, (1 - u) * (1 + u))); }

// pi times the integral of radius(t)^2 over [t1, t2] inside the arc: the volume of revolution.
double revolved(const Arc& arc, double t1, double t2) {
  const auto antiderivative = [&](double t) {
    const double u = std::clamp((t - arc.centre_t) / arc.semi_t, -1.0, 1.0);
    const double c = arc.centre_w, b = arc.semi_w;
    return c * c * u + c * b * (u * rest(u) + std::asin(u)) + b * b * (u - u * u * u / 3);
  };
  return pi * arc.semi_t * (antiderivative(t2) - antiderivative(t1));
}

// A torispherical end: a crown of radius `crown` meets the knuckle of radius `knuckle` where
// their circles touch, and the knuckle meets the cylinder at the rim plane.
Head torispherical(double crown, double knuckle) {
  // The crown's centre lies on the axis `behind` the rim plane, at the distance crown - knuckle
  // from the knuckle's centre (1 - knuckle from the axis, in the rim plane):
  // behind^2 = (crown - knuckle)^2 - (1 - knuckle)^2.
  const double behind = std::sqrt((crown - 1) * (crown + 1 - 2 * knuckle));
  const double junction = behind * knuckle / (crown - knuckle);
  Head head;
  head.count = 2;
  head.arcs[0] = {0, 1 - knuckle, knuckle, knuckle, 0, junction};
  head.arcs[1] = {-behind, 0, crown, crown, junction, crown - behind};
  return head;
}

}  // namespace

double Arc::radius(double t) const { return centre_w + semi_w * rest((t - centre_t) / semi_t); }

Head make_head(std::uint8_t shape, ShallowEnds ends) {
  Head head;
  if (shape == 3) {
    // Crown and knuckle radii in units of the rim radius d/2.
    switch (ends) {
      case ShallowEnds::stated:
        head = torispherical(2, 0.12);
        break;
      case ShallowEnds::din28011:
        head = torispherical(2, 0.2);
        break;
      case ShallowEnds::din28013:
        head = torispherical(1.6, 0.308);
        break;
    }
  } else if (shape == 4 || shape == 5) {
    // A semi-ellipsoid of depth d/4 or a hemisphere.
    const double depth = shape == 4 ? 0.5 : 1;
    head.count = 1;
    head.half_spheroid = true;
    head.arcs[0] = {0, 0, depth, 1, 0, depth};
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
    // The point of the whole ellipse furthest in that direction, kept on the arc: the profile
    // is concave, so the clamped point is the arc's furthest.
    const double a = arc.semi_t * sin_a, b = arc.semi_w * cos_a;
    const double t = std::clamp(arc.centre_t + arc.semi_t * a / std::hypot(a, b), arc.from, arc.to);
    reach = std::max(reach, t * sin_a + arc.radius(t) * cos_a);
  }
  return reach;
}

namespace {

// Adds to `cuts` the depths in (from, to) where the line w = w0 + slope * t meets the arc's
// ellipse or its mirror image below the axis: there the surface touches a slice's circle.
template <class Cuts>
void add_touching(const Arc& arc, double w0, double slope, Cuts& cuts, int& count) {
  for (const double side : {1.0, -1.0}) {
    // With u = t - centre_t: (u / semi_t)^2 + ((p + slope u) / semi_w)^2 = 1.
    const double p = w0 + slope * arc.centre_t - side * arc.centre_w;
    const double ratio = arc.semi_w / arc.semi_t;
    const double a = ratio * ratio + slope * slope, b = p * slope;
    const double c = (p - arc.semi_w) * (p + arc.semi_w);
    const double discriminant = b * b - a * c;
    if (!(discriminant >= 0)) continue;
    const double q = -(b + std::copysign(std::sqrt(discriminant), b));
    for (const double u : {q / a, q != 0 ? c / q : q / a}) {
      const double t = arc.centre_t + u;
      if (t > arc.from && t < arc.to) cuts[count++] = t;
    }
  }
}

}  // namespace

double head_volume_below(const Head& head, double w0, double slope) {
  if (head.count == 0) return 0;
  const double depth = head.arcs[head.count - 1].to;
  if (std::min(w0, w0 + slope * depth) >= 1) return head.volume;
  if (std::max(w0, w0 + slope * depth) <= -1) return 0;
  if (slope == 0 && head.half_spheroid) {
    // A level surface across a half spheroid: the fraction 3q^2 - 2q^3 of a sphere filled to q.
    const double q = (w0 + 1) / 2;
    return head.volume * q * q * (3 - 2 * q);
  }
  // Split the depth at the arcs' junction and wherever the surface touches a slice's circle;
  // between two cuts every slice is dry, full or cut across.
  std::array<double, 12> cuts{};
  int count = 0;
  cuts[count++] = 0;
  for (int i = 0; i < head.count; ++i) {
    cuts[count++] = head.arcs[i].to;
    add_touching(head.arcs[i], w0, slope, cuts, count);
  }
  std::sort(cuts.begin(), cuts.begin() + count);
  double volume = 0;
  for (int k = 0; k + 1 < count; ++k) {
    const double t1 = cuts[k], t2 = cuts[k + 1];
    if (!(t2 > t1)) continue;
    const double middle = (t1 + t2) / 2;
    const Arc& arc = head.count == 2 && middle > head.arcs[0].to ? head.arcs[1] : head.arcs[0];
    const double radius = arc.radius(middle), w = w0 + slope * middle;
    if (w <= -radius) continue;
    if (w >= radius) {
      volume += revolved(arc, t1, t2);
    } else {
      volume += integrate_wetted(
          [&](double t) { return segment_area(arc.radius(t), w0 + slope * t); }, t1, t2);
    }
  }
  return volume;
}

}  // namespace fillmap::exact::detail
