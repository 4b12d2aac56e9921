#pragma once
// Slices across a cylinder's axis: the wetted part of a disc, the shell of a cylinder, and the
// quadrature that integrates a wetted area along the axis.

#include <boost/math/quadrature/gauss_kronrod.hpp>

namespace fillmap::exact::detail {

// x - sin x without the cancellation that costs its leading digits for small x.
double x_minus_sin(double x);

// The part of a disc of radius `radius` below a chord at `w` from its centre (negative: below
// the centre): 0 for w <= -radius, the whole disc for w >= radius.
double segment_area(double radius, double w);

// The liquid in a cylinder of radius 1 and length `length` whose slice at the distance s from
// the low end is cut by the surface at w = w0 - slope * s (slope >= 0).
double shell_volume(double length, double slope, double w0);

// The integral of f over [a, b] for a wetted area f: smooth inside, but behaving like
// (t - a)^(3/2) or (b - t)^(3/2) at an end where the surface touches a slice's circle.
template <class F>
double integrate_wetted(const F& f, double a, double b) {
  const double width = b - a;
  // t = a + width * x^2 (3 - 2x) turns such an end into x^3 times a smooth factor, which the
  // Gauss-Kronrod rule integrates to full precision without splitting much.
  const auto mapped = [&](double x) {
    return f(a + width * (x * x * (3 - 2 * x))) * (6 * x * (1 - x) * width);
  };
  constexpr unsigned max_depth = 10;
  constexpr double tolerance = 1e-13;
  double error = 0;
  return boost::math::quadrature::gauss_kronrod<double, 15>::integrate(mapped, 0.0, 1.0, max_depth,
                                                                       tolerance, &error);
}

}  // namespace fillmap::exact::detail
