#pragma once
// The three fits as fit_fill takes them: each finds its curve from the readings fitted, and
// fit_fill sets every reading beside it.

#include <functional>
#include <memory>
#include <span>

#include "fill/fit.h"

namespace fillmap::fill::detail {

// What one of the fits finds: the fit, and the curve fit_fill sets the readings beside.
struct FitAndCurve {
  Fit fit;  // without its rows and their figures
  // The fitted volume since the first batch at a reading, and the curve's slope at a level
  // (volume units per size unit); NaN where the curve is not known.
  std::function<double(const Reading& reading)> logged_volume;
  std::function<double(double level)> slope;
  double least_slope = 0;  // see level_residual
  // The geometry fit's, without the rows fitted, which fit_fill knows.
  std::shared_ptr<FitSensitivity> sensitivity;
};

FitAndCurve geometry_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted,
                         const FitSettings& settings, std::span<const double> start);
FitAndCurve monotone_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted);
// The geometry fit with the settings' free dimensions, corrected by a smooth curve along the
// fitted readings' levels and held at its ends beyond them; no sensitivity.
FitAndCurve smooth_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted,
                       const FitSettings& settings);

// A volume residual as a level: divided by the curve's slope, which is taken as at least
// `least_slope`, a small part of the tank's mean area, so that a reading where the curve runs
// flat (at the tank's very bottom or top, or past them while the fit tries an offset) weighs a
// great deal but not without bound.
double level_residual(double residual_volume, double slope, double least_slope);

// The least slope for a curve whose mean slope, volume over height, is `mean_slope`.
double least_slope_of(double mean_slope);

}  // namespace fillmap::fill::detail
