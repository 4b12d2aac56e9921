#include "exact/section.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fillmap::exact::detail {

using std::numbers::pi;

double x_minus_sin(double x) {
  // For small x the difference of the two nearly equal numbers loses about 2 log10(1/x) + 1
  // digits; the series x^3/3! - x^5/5! + ... loses none, and below the limit it reaches full
  // precision within eight terms.
  if (std::abs(x) >= small_angle) return x - std::sin(x);
  const double x2 = x * x;
  double term = x * x2 / 6, sum = 0;
  for (int k = 2; std::abs(term) > 1e-17 * std::abs(sum + term); ++k) {
    sum += term;
    term *= -x2 / ((2 * k) * (2 * k + 1));
  }
  return sum + term;
}

double segment_area(double radius, double wet) {
  if (!(wet > 0)) return 0;
  if (wet >= 2 * radius) return pi * radius * radius;
  // Half the central angle of the wetted segment, from half the chord, the geometric mean of
  // the chord's two distances from the rim along the diameter.
  const double w = wet - radius;
  const double half_chord = std::sqrt(wet * (2 * radius - wet));
  const double half_angle = std::atan2(half_chord, -w);
  // The sector less the triangle, radius^2 * (2 half_angle - sin(2 half_angle)) / 2, which for a
  // sliver takes the series, and otherwise needs no sine: the triangle is -w * half_chord.
  if (2 * half_angle < small_angle) return radius * radius * x_minus_sin(2 * half_angle) / 2;
  return radius * radius * half_angle + w * half_chord;
}

namespace {

// The integral of segment_area(1, x) for x from -1 to w (|w| <= 1): pi at w = 1.
double wetted_integral(double w) {
  const double chord = std::sqrt((1 - w) * (1 + w));
  return chord + w * std::atan2(chord, -w) - chord * chord * chord / 3;
}

}  // namespace

double shell_volume(double length, double slope, double wet0) {
  if (slope == 0) return length * segment_area(1, wet0);
  // Slices are full from the low end up to s_full and dry from s_dry on.
  const double s_full = std::clamp((wet0 - 2) / slope, 0.0, length);
  const double s_dry = std::clamp(wet0 / slope, 0.0, length);
  const double full = pi * s_full;
  if (s_dry <= s_full) return full;
  const double w_full = std::clamp(wet0 - slope * s_full - 1, -1.0, 1.0);
  const double w_dry = std::clamp(wet0 - slope * s_dry - 1, -1.0, 1.0);
  // The closed form divides a difference of two antiderivatives by the slope; when the surface
  // crosses only a thin band of the slices (a nearly horizontal tank, or a sliver of liquid)
  // that difference cancels, and the area is integrated along the axis instead.
  if (w_full - w_dry >= 0.5) {
    return full + (wetted_integral(w_full) - wetted_integral(w_dry)) / slope;
  }
  // The surface touches the slices at s_full and s_dry unless those are the shell's ends.
  return full + integrate_wetted([&](double s) { return segment_area(1, wet0 - slope * s); },
                                 s_full, s_dry, s_full > 0, s_dry < length);
}

}  // namespace fillmap::exact::detail
