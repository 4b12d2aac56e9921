// The monotone fit: the rising curve nearest to the readings, for a tank whose dimensions do not
// describe it.

// Boost 1.74's pchip calls isnan unqualified, which <math.h> declares in the global namespace.
#include <math.h>

#include <algorithm>
#include <boost/math/interpolators/pchip.hpp>
#include <vector>

#include "calibration/calibration.h"
#include "fill/fit_parts.h"

namespace fillmap::fill::detail {

namespace {

// Readings pooled into one point of the curve: their count and the sums of their levels and
// volumes, and the lowest and highest of their levels.
struct Pool {
  double count = 0, levels = 0, volumes = 0;
  double lowest = 0, highest = 0;
  double level() const { return levels / count; }
  double volume() const { return volumes / count; }
};

// The weighted isotonic regression of volume on level by pooling adjacent violators: the
// readings of every run sorted by level, each pooled with its neighbour below while its volume
// does not rise above it or their levels are equal, so that the pools' mean levels and volumes
// both rise strictly. A tank holds more at a higher level; a reading that says otherwise is
// noise, and the pool is the least-squares answer to it.
std::vector<Pool> pooled(std::span<const Reading> fitted) {
  std::vector<Reading> sorted(fitted.begin(), fitted.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Reading& a, const Reading& b) { return a.level < b.level; });
  std::vector<Pool> pools;
  for (const Reading& reading : sorted) {
    pools.push_back({1, reading.level, reading.volume, reading.level, reading.level});
    while (pools.size() >= 2) {
      Pool& below = pools[pools.size() - 2];
      const Pool& above = pools.back();
      if (below.highest < above.lowest && below.volume() < above.volume()) break;
      below = {below.count + above.count, below.levels + above.levels,
               below.volumes + above.volumes, below.lowest, above.highest};
      pools.pop_back();
    }
  }
  return pools;
}

}  // namespace

FitAndCurve monotone_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted) {
  const std::vector<Pool> pools = pooled(fitted);
  // The curve's slope at each end is one-sided, which needs two points beyond each end's own.
  constexpr std::size_t least_points = 4;
  if (pools.size() < least_points)
    throw FitError("The monotone fit needs at least " + std::to_string(least_points) +
                   " rising points; the readings pool into " + std::to_string(pools.size()) + ".");
  std::vector<double> levels, volumes;
  for (const Pool& pool : pools) {
    levels.push_back(pool.level());
    volumes.push_back(pool.volume());
  }
  // The curve runs through the pools' centres and is known from the lowest reading to the
  // highest: beyond the end centres it stays at their volumes, as the pools' readings do.
  const double first = levels.front(), last = levels.back();
  const double lowest = pools.front().lowest, highest = pools.back().highest;
  const double mean_slope = (volumes.back() - volumes.front()) / (last - first);
  // Monotone cubic pieces between the pooled points: no overshoot between them, so that the
  // curve rises wherever the pools do, and each piece depends only on its neighbours.
  const boost::math::interpolators::pchip<std::vector<double>> spline(std::move(levels),
                                                                      std::move(volumes));
  const auto inside = [lowest, highest](double level) {
    return level >= lowest && level <= highest;
  };
  const auto on_curve = [first, last](double level) { return std::clamp(level, first, last); };

  FitAndCurve curve;
  Fit& fit = curve.fit;
  fit.mode = FitMode::monotone;
  fit.full_volume = nominal.full();
  fit.lowest_level = lowest;
  fit.highest_level = highest;
  fit.table_bottom = lowest;
  fit.table_top = highest;
  // A signal height typed as a logged level is a float a little off it: within a float's
  // rounding, a level counts as the end it stands for.
  const double rounding = 1e-6 * std::max({1.0, std::abs(lowest), std::abs(highest)});
  fit.volume_at = [spline, on_curve, lowest, highest, rounding](double level) {
    if (!(level >= lowest - rounding && level <= highest + rounding))
      throw FitError("The measured fill covers the levels from " + fixed_text(lowest) + " to " +
                     fixed_text(highest) +
                     " only: h1 and h2 of a table of the monotone fit must lie between them.");
    return spline(on_curve(level));
  };
  curve.logged_volume = [spline, inside, on_curve](const Reading& reading) {
    return inside(reading.level) ? spline(on_curve(reading.level))
                                 : std::numeric_limits<double>::quiet_NaN();
  };
  curve.slope = [spline, inside, first, last](double level) {
    if (!inside(level)) return std::numeric_limits<double>::quiet_NaN();
    return level < first || level > last ? 0.0 : spline.prime(level);
  };
  curve.least_slope = least_slope_of(mean_slope);
  return curve;
}

}  // namespace fillmap::fill::detail
