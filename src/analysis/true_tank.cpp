// The calculated tank on its true geometry.

#include "analysis/true_tank.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "calibration/calibration.h"

namespace fillmap::analysis {

double TrueTank::volume_at(double height) const {
  return exact::volume_below(shape, height) * unit_factor;
}

double TrueTank::full() const { return exact::full_volume(shape) * unit_factor; }

TrueTank true_tank(const Calculation& calculated, const std::optional<Ends>& ends) {
  const TankState& state = calculated.tank;
  TrueTank tank;
  tank.shape = {state.tank_shape,
                static_cast<double>(state.diameter),
                static_cast<double>(state.length_cyl),
                static_cast<double>(state.length_con),
                static_cast<double>(state.angle),
                ends};
  tank.h1 = static_cast<double>(state.min_signal);
  tank.h2 = static_cast<double>(state.max_signal);
  const TankTexts& typed = calculated.typed;
  tank.unit_factor = static_cast<double>(unit_factor_of(typed.size, typed.volume));
  tank.volume_unit = typed.volume;
  return tank;
}

std::vector<ChartRow> strapping_chart(const TrueTank& tank, double step) {
  if (!(step > 0)) throw Refused("The chart step must be greater than 0.");
  // A step beyond every number (a typed 1e400) charts as the longest one does: of its grid, only
  // the datum can lie between the extremes.
  step = std::min(step, std::numeric_limits<double>::max());
  const exact::Extent extent = exact::extent(tank.shape);
  // The grid's heights strictly between the extremes, which come as rows of their own.
  double first = std::ceil(extent.lowest / step);
  if (first * step <= extent.lowest) ++first;
  double last = std::floor(extent.highest / step);
  if (last * step >= extent.highest) --last;
  if (!(last - first + 3 <= max_chart_rows))
    throw Refused("The chart step is too small: it gives more than " +
                  std::to_string(max_chart_rows) + " rows.");
  std::vector<double> heights{extent.lowest};
  for (double k = first; k <= last; ++k) heights.push_back(k * step + 0.0);  // 0, never -0
  heights.push_back(extent.highest);
  const double full = tank.full();
  std::vector<ChartRow> rows;
  for (const double height : heights) {
    const double volume = tank.volume_at(height);
    rows.push_back({height, volume, full - volume});
  }
  return rows;
}

double level_for(const TrueTank& tank, double volume) {
  const double full = tank.full();
  // A volume that prints as the full tank is the full tank: a user types the figure shown.
  if (volume > full && fixed_text(volume) == fixed_text(full)) volume = full;
  if (!(volume >= 0 && volume <= full))
    throw Refused("The volume must lie between 0 and " + fixed_text(full) + " " + tank.volume_unit +
                  ".");
  return exact::level_for_volume(tank.shape, volume / tank.unit_factor);
}

}  // namespace fillmap::analysis
