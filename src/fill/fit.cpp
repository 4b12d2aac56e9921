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
#include "platform/conversions.h"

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

// A figure of a unit's check to five significant digits, without trailing zeros, its thousands
// grouped, so that each reads at a glance: "88,630", "14.137", "3". The grouping mark is the
// comma, or the point where the comma is the decimal separator.
std::string grouped_text(double value) {
  const int decimals = std::max(0, 4 - static_cast<int>(std::floor(std::log10(value))));
  const char separator = format_settings().decimal_separator;
  std::string text = number_text(value, separator, decimals);
  std::size_t end = text.find(separator);
  if (end != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == separator) text.pop_back();
  } else {
    end = text.size();
  }
  for (std::size_t at = end; at > 3; at -= 3) text.insert(at - 3, 1, separator == ',' ? '.' : ',');
  return text;
}

// Refuses a log written in another unit than the tank's: several of its volumes or levels reach
// beyond unit_margin times what the tank holds or how high it is, which no misreading explains.
// One such reading alone is a slip of the keys, told at its row.
constexpr double unit_margin = 1.3;

// "6.3 times", "1,592 times".
std::string times_text(double value, double of) {
  const double ratio = value / of;
  return (ratio < 10 ? FloatToStrF(ratio, shown_digits, 1) : grouped_text(std::round(ratio))) +
         " times";
}

void check_units(const analysis::TrueTank& nominal, std::span<const Reading> fitted,
                 const std::vector<std::size_t>& indices) {
  const double full = nominal.full();
  const exact::Extent extent = exact::extent(nominal.shape);
  const double height = extent.highest - extent.lowest;
  const auto check = [&](double Reading::*figure, double limit, const std::string& of_tank,
                         const char* unit) {
    std::vector<std::size_t> beyond;
    double largest = 0;
    for (std::size_t k = 0; k < fitted.size(); ++k) {
      const double size = std::abs(fitted[k].*figure);
      largest = std::max(largest, size);
      if (size > unit_margin * limit) beyond.push_back(k);
    }
    const std::string name = figure == &Reading::volume ? "volume" : "level";
    const std::string unit_after = *unit ? std::string(" ") + unit : "";
    if (beyond.size() > 1)
      throw FitError("The logged " + name + "s reach " + grouped_text(largest) + unit_after + ", " +
                     times_text(largest, limit) + ' ' + of_tank + grouped_text(limit) + unit_after +
                     ": is the " + name + " unit right?");
    if (beyond.size() == 1 && figure == &Reading::volume)
      throw FillLogError(row_text(indices[beyond[0]]) + ": the volume " +
                             fixed_text(fitted[beyond[0]].volume) + " is more than " +
                             times_text(unit_margin * limit, limit) + " what the tank holds, " +
                             grouped_text(limit) + unit_after + ".",
                         LogPlace{indices[beyond[0]], {}});
  };
  check(&Reading::volume, full, "the tank's ", nominal.volume_unit.c_str());
  check(&Reading::level, height, "the tank's height of ", "");
}

// The readings the fit takes, each checked to lie within the calculated tank with the
// instrument's zero at its datum, after the log's units are checked.
// Their indices among all go to `indices`.
std::vector<Reading> readings_to_fit(const analysis::TrueTank& nominal,
                                     std::span<const Reading> readings,
                                     std::vector<std::size_t>& indices) {
  std::vector<Reading> fitted;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (readings[i].excluded) continue;
    fitted.push_back(readings[i]);
    indices.push_back(i);
  }
  check_units(nominal, fitted, indices);
  const exact::Extent extent = exact::extent(nominal.shape);
  for (std::size_t k = 0; k < fitted.size(); ++k) {
    const double level = fitted[k].level;
    const std::size_t i = indices[k];
    // A reading outside the tank is the log's fault, told at its cell.
    if (!(level >= extent.lowest))
      throw FillLogError(row_text(i) + ": the level " + fixed_text(level) +
                             " lies below the tank's lowest point, " + fixed_text(extent.lowest) +
                             ".",
                         LogPlace{i, Column::level});
    if (!(level <= extent.highest))
      throw FillLogError(row_text(i) + ": the level " + fixed_text(level) +
                             " lies above the tank's highest point, " + fixed_text(extent.highest) +
                             ".",
                         LogPlace{i, Column::level});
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
  if (settings.mode == FitMode::monotone && settings.own_heels)
    throw FitError(
        "The monotone fit knows no heel to join runs that count from their own starts: fit the "
        "geometry, or set Runs to share-heel if the log's volumes count on across the runs.");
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
  return fit;
}

}  // namespace fillmap::fill
