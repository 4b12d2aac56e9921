#pragma once
// Slices across a cylinder's axis: the wetted part of a disc, the shell of a cylinder, and the
// quadrature that integrates a wetted area along the axis.

#include <boost/math/quadrature/gauss_kronrod.hpp>

namespace fillmap::exact::detail {

// x - sin x without the cancellation that costs its leading digits for small x: below
// small_angle it is summed as a series.
inline constexpr double small_angle = 0.5;
double x_minus_sin(double x);

// The wetted part of a disc of radius `radius` when the surface stands `wet` above the disc's
// lowest point, measured in the disc's plane: 0 for wet <= 0, the whole disc for wet >= 2 radius.
// Taking the wetted depth rather than the chord's place keeps the digits of a thin sliver.
double segment_area(double radius, double wet);

// The liquid in a cylinder of radius 1 and length `length` when the surface stands
// wet0 - slope * s above the lowest point of the slice at the distance s from the low end
// (slope >= 0).
double shell_volume(double length, double slope, double wet0);

// The integral of f over [a, b] for a wetted area f: smooth inside, but behaving like
// (t - a)^(3/2) at `a` when `touch_a` (the surface touches a slice's circle there), and like
// (b - t)^(3/2) at `b` when `touch_b`.
template <class F>
double integrate_wetted(const F& f, double a, double b, bool touch_a, bool touch_b) {
  const double width = b - a;
  // Substituting t = a + width * m(x) with m(x) = x^2 near a touching end turns (t - a)^(3/2)
  // into x^3, which the Gauss-Kronrod rule integrates to full precision at once.
  const auto mapped = [&](double x) {
    double m = x, slope = 1;
    if (touch_a && touch_b) {
      m = x * x * (3 - 2 * x), slope = 6 * x * (1 - x);
    } else if (touch_a) {
      m = x * x, slope = 2 * x;
    } else if (touch_b) {
      m = x * (2 - x), slope = 2 * (1 - x);
    }
    return f(a + width * m) * (slope * width);
  };
  // Gauss-Kronrod judges its error by the 7-point Gauss rule's departure from the 15-point
  // result, which is itself far more accurate: asking 1e-8 of that estimate leaves less than
  // 1e-12 of the end's volume, against a tolerance of 1e-14 at twenty times the cost.
  constexpr unsigned max_depth = 10;
  constexpr double tolerance = 1e-8;
  return boost::math::quadrature::gauss_kronrod<double, 15>::integrate(mapped, 0.0, 1.0, max_depth,
                                                                       tolerance);
}

}  // namespace fillmap::exact::detail
