// The readings checked, fitted by the fit the settings choose, and set beside the fitted curve.

#include "fill/fit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/calibration.h"
#include "exact/exact.h"
#include "fill/fill_log.h"
#include "fill/fit_parts.h"
#include "fill/fit_sensitivity.h"

namespace fillmap::fill {

namespace detail {

double level_residual(double residual_volume, double slope, double least_slope) {
  return residual_volume / std::max(slope, least_slope);
}

// A thousandth of the mean area: a sphere's surface is that small only within a few tenths of
// a millimetre of its poles in a tank of 2 m, where no reading is taken.
double least_slope_of(double mean_slope) { return 1e-3 * mean_slope; }

}  // namespace detail

namespace {

constexpr std::size_t least_readings = 4;

std::string row_text(std::size_t index) { return "Row " + std::to_string(index + 1); }

// The readings the fit takes, each checked to lie within the calculated tank with the
// instrument's zero at its datum.
// Their indices among all go to `indices`.
std::vector<Reading> readings_to_fit(const analysis::TrueTank& nominal,
                                     std::span<const Reading> readings,
                                     std::vector<std::size_t>& indices) {
  const exact::Extent extent = exact::extent(nominal.shape);
  std::vector<Reading> fitted;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& reading = readings[i];
    if (reading.excluded) continue;
    // A reading outside the tank is the log's fault, told at its cell.
    if (!(reading.level >= extent.lowest))
      throw FillLogError(row_text(i) + ": the level " + fixed_text(reading.level) +
                             " lies below the tank's lowest point, " + fixed_text(extent.lowest) +
                             ".",
                         LogPlace{i, Column::level});
    if (!(reading.level <= extent.highest))
      throw FillLogError(row_text(i) + ": the level " + fixed_text(reading.level) +
                             " lies above the tank's highest point, " + fixed_text(extent.highest) +
                             ".",
                         LogPlace{i, Column::level});
    fitted.push_back(reading);
    indices.push_back(i);
  }
  if (fitted.size() < least_readings)
    throw FitError("A fit needs at least " + std::to_string(least_readings) +
                   " readings that are not excluded; the log has " + std::to_string(fitted.size()) +
                   ".");
  return fitted;
}

FittedRow fitted_row(const Reading& reading, const detail::FitAndCurve& curve) {
  FittedRow row;
  row.level = reading.level;
  row.volume = reading.volume;
  row.excluded = reading.excluded;
  row.fitted_volume = curve.logged_volume(reading);
  row.residual_volume = reading.volume - row.fitted_volume;
  row.residual_level =
      detail::level_residual(row.residual_volume, curve.slope(reading.level), curve.least_slope);
  row.residual_pct = row.residual_volume / curve.fit.full_volume * percent;
  return row;
}

// The root mean square and the largest size of one residual over the rows fitted.
std::pair<double, double> spread(const std::vector<FittedRow>& rows, double FittedRow::*residual) {
  double squares = 0, largest = 0, count = 0;
  for (const FittedRow& row : rows) {
    if (row.excluded) continue;
    squares += row.*residual * row.*residual;
    largest = std::max(largest, std::abs(row.*residual));
    ++count;
  }
  return {std::sqrt(squares / count), largest};
}

}  // namespace

Fit fit_fill(const analysis::TrueTank& nominal, std::span<const Reading> readings,
             const FitSettings& settings, std::span<const double> start) {
  if (!(settings.level_noise > 0)) throw FitError("The level noise must be greater than 0.");
  std::vector<std::size_t> indices;
  const std::vector<Reading> fitted = readings_to_fit(nominal, readings, indices);
  detail::FitAndCurve curve = [&] {
    switch (settings.mode) {
      case FitMode::geometry:
        return detail::geometry_fit(nominal, fitted, settings, start);
      case FitMode::smooth:
        return detail::smooth_fit(nominal, fitted, settings);
      case FitMode::monotone:
        break;
    }
    return detail::monotone_fit(nominal, fitted);
  }();
  if (curve.sensitivity) {
    curve.sensitivity->rows = std::move(indices);
    curve.fit.sensitivity = std::move(curve.sensitivity);
  }
  for (const Reading& reading : readings) {
    FittedRow& row = curve.fit.rows.emplace_back(fitted_row(reading, curve));
    row.off_fit = std::abs(row.residual_level) > off_fit_noises * settings.level_noise;
  }
  Fit fit = std::move(curve.fit);
  std::tie(fit.rms_level, fit.max_level) = spread(fit.rows, &FittedRow::residual_level);
  std::tie(fit.rms_pct, fit.max_pct) = spread(fit.rows, &FittedRow::residual_pct);
  if (fit.mode == FitMode::geometry && fit.rms_level > verdict_noises * settings.level_noise)
    fit.verdict = geometry_verdict;
  return fit;
}

}  // namespace fillmap::fill
