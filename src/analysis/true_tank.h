#pragma once
// The calculated tank on its true geometry: what it holds at a height, in the chosen volume unit,
// as a strapping chart and as the height for a volume.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "exact/exact.h"

namespace fillmap::analysis {

// A request the tank cannot answer, such as a volume larger than it holds. Its text is one
// sentence for the user.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TrueTank {
  exact::Tank shape;
  double h1 = 0;  // the signal heights, size units
  double h2 = 0;
  double unit_factor = 1;  // volume units per cubic size unit
  std::string volume_unit;

  // The true volume at `height`, in the volume unit.
  double volume_at(double height) const;
  double full() const;
};

// The tank of a calculation that passed, in its units, its dished ends of the proportions `ends`
// (none: the shape's first choice).
TrueTank true_tank(const Calculation& calculated, const std::optional<Ends>& ends);

// What a tank holds by height, in the volume unit, from the lowest height where it is known to
// the highest, where it holds `full`; `height_for` is the inverse of `volume_at` there. The true
// tank's from its lowest to its highest point; a measured fill's from its fitted curve.
struct Contents {
  std::function<double(double height)> volume_at;
  std::function<double(double volume)> height_for;
  double lowest = 0;
  double highest = 0;
  double full = 0;
  std::string volume_unit;
};
Contents contents_of(const TrueTank& tank);

// A strapping chart: heights from the lowest to the highest, every `step` on the datum's grid
// (..., -step, 0, step, ...) and both extremes, with the volume and the ullage (what is still
// free) there. Refuses a step that is not positive or that gives more than max_chart_rows rows.
struct ChartRow {
  double height = 0;
  double volume = 0;
  double ullage = 0;
};
inline constexpr int max_chart_rows = 100000;
std::vector<ChartRow> strapping_chart(const Contents& tank, double step);
inline std::vector<ChartRow> strapping_chart(const TrueTank& tank, double step) {
  return strapping_chart(contents_of(tank), step);
}

// The height at which the tank holds `volume` (volume unit); a volume that prints as the full
// tank's is its top. Refuses a volume below what the lowest height holds or above the full tank.
double level_for(const Contents& tank, double volume);
inline double level_for(const TrueTank& tank, double volume) {
  return level_for(contents_of(tank), volume);
}

}  // namespace fillmap::analysis
