#include "exact/exact.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#include "exact/head.h"
#include "exact/section.h"

namespace fillmap::exact {

namespace {

using std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The tank prepared for many levels: its extent, its full volume and, for the cylinder shapes,
// everything in units of the radius, where the quadrature works.
class Model {
 public:
  explicit Model(const Tank& tank) : tank_(tank) {
    const double d = tank.diameter;
    switch (tank.shape) {
      case 0:
        height_ = d;
        full_ = pi / 6 * d * d * d;
        break;
      case 1:
        height_ = tank.length + tank.cone;
        full_ = pi / 4 * d * d * (tank.length + tank.cone / 3);
        break;
      default: {
        radius_ = d / 2;
        length_ = tank.length / radius_;
        cos_ = std::cos(tank.angle);
        sin_ = std::sin(tank.angle);
        tan_ = std::tan(tank.angle);
        head_ = detail::make_head(tank.shape, tank.ends);
        height_ = d * cos_ + tank.length * sin_;
        // The low end reaches below its rim's lowest point, the high end as far above H.
        extent_.lowest = radius_ * (cos_ - detail::head_reach(head_, sin_, cos_));
        full_ = radius_ * radius_ * radius_ * (pi * length_ + 2 * head_.volume);
        break;
      }
    }
    extent_.highest = height_ - extent_.lowest;
  }

  double height() const { return height_; }
  Extent extent() const { return extent_; }
  double full() const { return full_; }

  double below(double h) const {
    if (std::isnan(h)) return nan;
    if (h <= extent_.lowest) return 0;
    if (h >= extent_.highest) return full_;
    const double d = tank_.diameter;
    switch (tank_.shape) {
      case 0:
        return pi / 3 * h * h * (1.5 * d - h);
      case 1: {
        const double cone = tank_.cone;
        if (h <= cone) return pi / 12 * d * d * h * (h / cone) * (h / cone);
        return pi / 4 * d * d * (h - cone + cone / 3);
      }
      default: {
        // In each slice across the axis the surface stands `wet` above the slice's lowest
        // point, measured in the slice's plane: h / cos a at the low end's rim, falling by
        // tan a per unit of length up the axis. A horizontal tank's two ends hold the same.
        const double wet0 = h / radius_ / cos_;
        const double low_end = detail::head_volume_below(head_, wet0, tan_);
        const double high_end =
            tan_ == 0 ? low_end : detail::head_volume_below(head_, wet0 - length_ * tan_, -tan_);
        const double volume = low_end + detail::shell_volume(length_, tan_, wet0) + high_end;
        // Rounding in the pieces must not carry the sum past the full tank.
        return std::min(radius_ * radius_ * radius_ * volume, full_);
      }
    }
  }

 private:
  Tank tank_;
  double height_ = 0, full_ = 0;
  Extent extent_;
  double radius_ = 0, length_ = 0, cos_ = 1, sin_ = 0, tan_ = 0;
  detail::Head head_;
};

bool dimension(double x) { return x >= min_dimension && x <= max_dimension; }

}  // namespace

bool valid(const Tank& tank) {
  using enum ParameterField;
  if (tank.shape >= tank_shape_count || !dimension(tank.diameter)) return false;
  if (uses(tank.shape, length_cyl) && !dimension(tank.length)) return false;
  if (uses(tank.shape, length_con) && !(tank.cone == 0 || dimension(tank.cone))) return false;
  if (end_choices(tank.shape) && tank.ends && !closes(*tank.ends)) return false;
  return !uses(tank.shape, angle) || (tank.angle >= 0 && tank.angle < pi / 2);
}

double table_height(const Tank& tank) { return valid(tank) ? Model(tank).height() : nan; }

Extent extent(const Tank& tank) { return valid(tank) ? Model(tank).extent() : Extent{nan, nan}; }

double full_volume(const Tank& tank) { return valid(tank) ? Model(tank).full() : nan; }

double volume_below(const Tank& tank, double height) {
  return valid(tank) ? Model(tank).below(height) : nan;
}

double level_for_volume(const Tank& tank, double volume) {
  if (!valid(tank) || std::isnan(volume)) return nan;
  const Model model(tank);
  const Extent extent = model.extent();
  if (volume <= 0) return extent.lowest;
  if (volume >= model.full()) return extent.highest;
  // The volume rises strictly between the extremes, so the root is bracketed and unique. The
  // solver works on the fraction of the extent and of the full volume: its interpolation
  // multiplies values together, which must not overflow for the largest tanks.
  const double span = extent.highest - extent.lowest, full = model.full();
  const auto height = [&](double x) { return extent.lowest + x * span; };
  std::uintmax_t iterations = 200;
  const auto [low, high] = boost::math::tools::toms748_solve(
      [&](double x) { return (model.below(height(x)) - volume) / full; }, 0.0, 1.0, -volume / full,
      1 - volume / full, [](double a, double b) { return b - a <= 1e-13; }, iterations);
  return height((low + high) / 2);
}

}  // namespace fillmap::exact
