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

Contents contents_of(const TrueTank& tank) {
  const exact::Extent extent = exact::extent(tank.shape);
  return {[tank](double height) { return tank.volume_at(height); },
          [tank](double volume) {
            return exact::level_for_volume(tank.shape, volume / tank.unit_factor);
          },
          extent.lowest,
          extent.highest,
          tank.full(),
          tank.volume_unit};
}

std::vector<ChartRow> strapping_chart(const Contents& tank, double step) {
  if (!(step > 0)) throw Refused("The chart step must be greater than 0.");
  // A step beyond every number (a typed 1e400) charts as the longest one does: of its grid, only
  // the datum can lie between the extremes.
  step = std::min(step, std::numeric_limits<double>::max());
  // The grid's heights strictly between the extremes, which come as rows of their own.
  double first = std::ceil(tank.lowest / step);
  if (first * step <= tank.lowest) ++first;
  double last = std::floor(tank.highest / step);
  if (last * step >= tank.highest) --last;
  if (!(last - first + 3 <= max_chart_rows))
    throw Refused("The chart step is too small: it gives more than " +
                  std::to_string(max_chart_rows) + " rows.");
  std::vector<double> heights{tank.lowest};
  for (double k = first; k <= last; ++k) heights.push_back(k * step + 0.0);  // 0, never -0
  heights.push_back(tank.highest);
  std::vector<ChartRow> rows;
  for (const double height : heights) {
    const double volume = tank.volume_at(height);
    rows.push_back({height, volume, tank.full - volume});
  }
  return rows;
}

double level_for(const Contents& tank, double volume) {
  const double empty = tank.volume_at(tank.lowest);
  // A volume that prints as the full tank is the full tank: a user types the figure shown.
  if (volume > tank.full && fixed_text(volume) == fixed_text(tank.full)) volume = tank.full;
  if (!(volume >= empty && volume <= tank.full))
    throw Refused("The volume must lie between " + (empty == 0 ? "0" : fixed_text(empty)) +
                  " and " + fixed_text(tank.full) + " " + tank.volume_unit + ".");
  return tank.height_for(volume);
}

}  // namespace fillmap::analysis
