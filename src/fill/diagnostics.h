#pragma once
// What a fit says is wrong with the log or with itself, each finding a sentence that tells the
// user what to do: a reading far off the others, a parameter the log does not determine,
// residuals that follow a pattern, other dimensions freed that describe the readings clearly
// better, or none that describe the tank at all.

#include <span>
#include <vector>

#include "analysis/true_tank.h"
#include "calibration/tank_texts.h"
#include "fill/fit.h"

namespace fillmap::fill {

// A reading whose level residual exceeds this many robust scales is named as a likely misreading.
// The scale is the median absolute residual's normal equivalent (times 1.4826), at least the
// level noise: one misreading does not widen it as it widens the RMS, so that the rest of the
// findings judge the other readings.
inline constexpr double misreading_scales = 4;

// The one-sided level at which the runs of one sign among the residuals, ordered by the level,
// are too few for noise (the Wald-Wolfowitz runs test, its normal approximation), and the fewest
// residuals the test is made on.
inline constexpr double pattern_z = -2.326;  // the normal distribution's 1 % point
inline constexpr std::size_t pattern_readings = 10;

// Other dimensions freed are proposed where the Bayesian information criterion of their fit is
// lower than the chosen fit's by this much ("very strong" evidence on the usual scale).
inline constexpr double better_bic = 10;

// A parameter is not determined by the log where its standard error exceeds undetermined_range
// of the range its bounds allow, or where it correlates with another beyond
// undetermined_correlation and its standard error exceeds correlated_range of that range.
inline constexpr double undetermined_range = 0.25;
inline constexpr double undetermined_correlation = 0.99;
inline constexpr double correlated_range = 0.005;

// The findings on `fit`, a fit of `readings` to the tank calculated as `nominal` with
// `settings`, in the order the user should look at them: misreadings, parameters not determined,
// a pattern, then the dimensions to free or the advice to try another fit. The geometry fit is
// compared with a fit of every other set of the dimensions can_free allows (at most 16 fits).
// `typed` names the units.
std::vector<Diagnostic> diagnose(const analysis::TrueTank& nominal,
                                 std::span<const Reading> readings, const FitSettings& settings,
                                 const Fit& fit, const TankTexts& typed);

}  // namespace fillmap::fill
