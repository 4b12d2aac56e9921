// The fits on fills made from known tanks: what they recover, the tables made from them against
// the true tank, the readings beside the curve, and what they refuse.

#include "fill/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/line_error.h"
#include "analysis/optimal_inputs.h"
#include "complaint.h"
#include "fill/fit_sensitivity.h"
#include "fill/planner.h"
#include "synthetic_fill.h"

namespace fillmap::fill {
namespace {

using testing::even_batches;
using testing::measured_fill;
using testing::true_fill;
using testing::TrueFill;

constexpr double degree = std::numbers::pi / 180;
constexpr double liters_per_m3 = 1000;
constexpr double millimetre = 0.001;

// A calculated tank in meters and liters, its signals at `h1` and `h2`.
analysis::TrueTank nominal_tank(const exact::Tank& shape, double h1, double h2) {
  return {shape, h1, h2, liters_per_m3, "liters"};
}

analysis::TrueTank nominal_tank(const exact::Tank& shape) {
  return nominal_tank(shape, 0, exact::table_height(shape));
}

FitSettings geometry_settings(std::vector<Dimension> free, double level_noise) {
  return {FitMode::geometry, std::move(free), level_noise};
}

// A fit refused, or a log refused for a reading the fit cannot take.
std::string refusal(const auto& call) { return testing::complaint<std::runtime_error>(call); }

const Parameter& parameter(const Fit& fit, const std::string& name) {
  for (const Parameter& p : fit.parameters)
    if (p.name == name) return p;
  throw std::logic_error("no parameter " + name);
}

// The table a fit gives the instrument, against the true tank: its rows on the optimal Inputs
// of the fitted curve between the nominal tank's signals, each Output the fitted curve's as
// printed, and the largest error, in % of span, of its straight lines from the true curve.
double table_error_pct(const Fit& fit, const analysis::TrueTank& nominal, const TrueFill& truth,
                       int points) {
  const double h1 = nominal.h1, h2 = nominal.h2;
  const auto normalized = [h1, h2](std::function<double(double)> volume_at) {
    const double zero = volume_at(h1), span = volume_at(h2) - zero;
    return [=](double input) { return (volume_at(h1 + (h2 - h1) * input) - zero) / span; };
  };
  const analysis::SampledCurve fitted(normalized(fit.volume_at));
  const analysis::SampledCurve true_curve(
      normalized([&](double level) { return truth.volume_below(level + truth.level_offset); }));
  std::vector<analysis::Point> table;
  for (const double input : analysis::optimal_inputs(fitted, points))
    table.push_back({input, analysis::printed(fitted(input))});
  return std::abs(analysis::line_error(true_curve, table).error_pct);
}

// Whether a fit's curve never falls across its levels, checked on a fine grid.
bool rises(const Fit& fit) {
  constexpr int steps = 4000;
  double before = fit.volume_at(fit.lowest_level);
  for (int k = 1; k <= steps; ++k) {
    const double volume =
        fit.volume_at(fit.lowest_level + (fit.highest_level - fit.lowest_level) * k / steps);
    if (volume < before) return false;
    before = volume;
  }
  return true;
}

// A cylinder of 2 m by 10 m with hemispherical ends, inclined by 30 degrees, whose true diameter
// is 1 % over the nominal one; the instrument's zero stands 37 mm above the datum and the tank
// held 2 % of its volume before the first batch. The level is read to +-3 mm.
class InclinedTankFill : public ::testing::Test {
 protected:
  static exact::Tank shape(double diameter) {
    return {shape_hemispherical_ends, diameter, 10, 0, 30 * degree, std::nullopt};
  }
  const analysis::TrueTank nominal = nominal_tank(shape(2));
  const exact::Tank true_shape = shape(2.02);
  const double true_full = exact::full_volume(true_shape) * liters_per_m3;
  const TrueFill truth = true_fill(true_shape, liters_per_m3, 37 * millimetre, 0.02 * true_full);
  const double noise = 3 * millimetre;
  const FitSettings settings = geometry_settings({Dimension::diameter}, noise);
};

TEST_F(InclinedTankFill, GeometryFitRecoversTheTankAndItsTable) {
  const auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  const Fit fit = fit_fill(nominal, readings, settings);
  EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 2 * millimetre);
  EXPECT_NEAR(parameter(fit, "heel").fitted, truth.heel, 0.001 * true_full);
  EXPECT_NEAR(parameter(fit, "diameter").fitted / 2.02, 1, 0.002);
  EXPECT_LT(table_error_pct(fit, nominal, truth, 25), 0.1);
  EXPECT_LT(fit.rms_level, noise);
  EXPECT_NEAR(fit.full_volume, true_full, 0.001 * true_full);
}

// A tank the geometry describes leaves the smooth fit nothing to correct but the readings'
// noise: its table is as good as the geometry fit's and its curve stays within a small part of a
// level noise of the geometry's.
TEST_F(InclinedTankFill, SmoothFitOfATankTheGeometryDescribesKeepsTheGeometry) {
  const auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  const Fit geometry = fit_fill(nominal, readings, settings);
  const Fit smooth = fit_fill(nominal, readings, {FitMode::smooth, settings.free, noise});
  EXPECT_LT(table_error_pct(smooth, nominal, truth, 25), 0.1);
  EXPECT_LT(table_error_pct(smooth, nominal, truth, 25),
            table_error_pct(geometry, nominal, truth, 25) + 0.01);
  EXPECT_TRUE(rises(smooth));
  const double mid_area = 2.02 * 10 / std::cos(30 * degree);
  for (const FittedRow& row : smooth.rows)
    EXPECT_NEAR(smooth.volume_at(row.level), geometry.volume_at(row.level),
                0.2 * noise * mid_area * liters_per_m3);
}

TEST_F(InclinedTankFill, PlannedFillOfTenStepsGivesTheTable) {
  // The fill follows the plan from its first reading: what the tank holds then is the heel.
  std::vector<double> contents;
  for (const PlannedStep& step : plan_fill(nominal, 10)) contents.push_back(step.volume);
  TrueFill planned = truth;
  planned.heel = contents.front();
  const Fit fit = fit_fill(nominal, measured_fill(planned, contents, noise), settings);
  EXPECT_LT(table_error_pct(fit, nominal, planned, 25), 0.15);
}

TEST_F(InclinedTankFill, EveryReadingIsListedAndAnExcludedOneIsNotFitted) {
  auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  readings[10].level += 0.2;
  readings[10].excluded = true;
  const Fit fit = fit_fill(nominal, readings, settings);
  ASSERT_EQ(fit.rows.size(), readings.size());
  const FittedRow& row = fit.rows[10];
  EXPECT_TRUE(row.excluded);
  EXPECT_EQ(row.level, readings[10].level);
  EXPECT_EQ(row.volume, readings[10].volume);
  // The reading stands 0.2 m too high: the tank holds more there than it was given.
  EXPECT_NEAR(row.residual_level, -0.2, 0.005);
  EXPECT_NEAR(row.residual_volume, row.volume - row.fitted_volume, 1e-9);
  EXPECT_NEAR(row.residual_pct, row.residual_volume / fit.full_volume * 100, 1e-12);
  EXPECT_LT(fit.max_level, 3 * noise);
  EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 2 * millimetre);
}

TEST_F(InclinedTankFill, AWildReadingLeftInDoesNotDragTheFit) {
  auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  readings[10].level += 0.1;
  const Fit fit = fit_fill(nominal, readings, settings);
  EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 3 * millimetre);
  EXPECT_NEAR(fit.max_level, 0.1, 0.005);
  EXPECT_LT(table_error_pct(fit, nominal, truth, 25), 0.15);
}

TEST_F(InclinedTankFill, StandardErrorsSayHowFarTheParametersCouldBe) {
  const auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
  const Fit fit = fit_fill(nominal, readings, settings);
  const struct {
    const char* name;
    double truth;
  } expected[] = {{"level_offset", truth.level_offset}, {"heel", truth.heel}, {"diameter", 2.02}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const Parameter& p = parameter(fit, e.name);
    EXPECT_GT(p.standard_error, 0);
    EXPECT_LT(std::abs(p.fitted - e.truth), 4 * p.standard_error);
  }
  EXPECT_EQ(parameter(fit, "diameter").nominal, 2);
}

// A second run logged from its own start after the fill: another fill from a heel of 5 %, or the
// drain of the first fill from 90 % down, its volumes counting down from 0. Fitted with a heel
// for each run, the log gives the table and both heels.
TEST_F(InclinedTankFill, RunsFromTheirOwnStartsGiveTheTableAndEachHeel) {
  const struct {
    const char* name;
    double start, end;  // of the second run, of the full tank
  } cases[] = {{"a second fill", 0.05, 0.95}, {"a drain", 0.9, 0.03}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrueFill second = truth;
    second.heel = c.start * true_full;
    std::vector<double> contents;
    for (int k = 0; k <= 20; ++k)
      contents.push_back((c.start + (c.end - c.start) * k / 20) * true_full);
    auto readings = measured_fill(truth, even_batches(truth, 25, 0.98), noise);
    for (Reading& reading : measured_fill(second, contents, noise, 2)) {
      reading.run = "second";
      readings.push_back(reading);
    }
    FitSettings own = settings;
    own.own_heels = true;
    const Fit fit = fit_fill(nominal, readings, own);
    EXPECT_LT(table_error_pct(fit, nominal, truth, 25), 0.1);
    EXPECT_LT(fit.rms_level, noise);
    for (const auto& [name, heel] : {std::pair{"heel", truth.heel}, {"heel_2", second.heel}}) {
      SCOPED_TRACE(name);
      const Parameter& p = parameter(fit, name);
      EXPECT_LT(std::abs(p.fitted - heel), 4 * p.standard_error);
    }
    EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 2 * millimetre);
    ASSERT_EQ(fit.sensitivity->heel_indices.size(), readings.size());
    EXPECT_EQ(fit.sensitivity->heel_indices.front(), 1);
    EXPECT_EQ(fit.sensitivity->heel_indices.back(), 2);
  }
}

double dimension_of(const exact::Tank& tank, Dimension dimension) {
  switch (dimension) {
    case Dimension::diameter:
      return tank.diameter;
    case Dimension::length:
      return tank.length;
    case Dimension::angle:
      return tank.angle;
    case Dimension::cone:
      return tank.cone;
  }
  return 0;
}

// Fits of noise-free fills from starts far from the truth: every shape, the dimensions it can
// free, the instrument's zero up to 7 % of the height off and heels up to 40 %. Each fill stays
// within the calculated tank, as the fit asks, and the cone's fill begins in the cone: above it,
// the cone's height, the offset and the heel trade for each other.
TEST(GeometryFit, RecoversEveryShapeFromFarStarts) {
  struct Case {
    const char* name;
    exact::Tank nominal, truth;
    std::vector<Dimension> free;
    double offset_of_height, heel_of_full, last_of_full;
  } cases[] = {
      {"sphere",
       {0, 3, 0, 0, 0, {}},
       {0, 3.15, 0, 0, 0, {}},
       {Dimension::diameter},
       0.067,
       0.3,
       0.98},
      {"cone",
       {1, 2, 3, 2, 0, {}},
       {1, 1.95, 3, 2.2, 0, {}},
       {Dimension::diameter, Dimension::cone},
       0.06,
       0.02,
       0.98},
      {"flat ends inclined",
       {2, 2, 6, 0, 5 * degree, {}},
       {2, 1.9, 6, 0, 6 * degree, {}},
       {Dimension::diameter, Dimension::angle},
       0.03,
       0.05,
       0.98},
      {"shallow ends laid level but tilted",
       {3, 2, 6, 0, 0, {}},
       {3, 2, 5.8, 0, 2 * degree, {}},
       {Dimension::angle, Dimension::length, Dimension::diameter},
       -0.02,
       0.01,
       0.85},
      {"deep ends",
       {4, 2.5, 8, 0, 0, {}},
       {4, 2.5, 8, 0, 0, {}},
       {Dimension::diameter},
       0.073,
       0.4,
       0.98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const analysis::TrueTank nominal = nominal_tank(c.nominal);
    const double full = exact::full_volume(c.truth) * liters_per_m3;
    const TrueFill truth =
        true_fill(c.truth, liters_per_m3, c.offset_of_height * exact::table_height(c.nominal),
                  c.heel_of_full * full);
    const Fit fit =
        fit_fill(nominal, measured_fill(truth, even_batches(truth, 30, c.last_of_full), 0),
                 geometry_settings(c.free, 0.005));
    EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 1e-5);
    EXPECT_NEAR(parameter(fit, "heel").fitted, truth.heel, 1e-5 * full);
    for (const Dimension dimension : c.free) {
      const char* word = word_of(dimension_choices, dimension);
      SCOPED_TRACE(word);
      const double unit = dimension == Dimension::angle ? degree : 1;
      const double value = dimension_of(c.truth, dimension);
      EXPECT_NEAR(parameter(fit, word).fitted * unit, value, 1e-5 * (value + 1));
    }
    EXPECT_LT(fit.rms_level, 1e-6);
  }
}

TEST(GeometryFit, AHeelOfNothingEndsAtItsBoundWithoutAStandardError) {
  const exact::Tank shape{2, 2, 6, 0, 0, {}};
  const TrueFill truth = true_fill(shape, liters_per_m3, 0.01, 0);
  const Fit fit =
      fit_fill(nominal_tank(shape), measured_fill(truth, even_batches(truth, 12, 0.9), 0),
               geometry_settings({}, 0.005));
  EXPECT_EQ(parameter(fit, "heel").fitted, 0);
  EXPECT_TRUE(std::isnan(parameter(fit, "heel").standard_error));
  EXPECT_GT(parameter(fit, "level_offset").standard_error, 0);
}

// The heel is liquid at the reference temperature: as the tank warms, the heel in it takes up
// more, by each reading's heel factor, and the fit finds the heel it started from.
TEST(GeometryFit, TheHeelExpandsWithTheReadingsTemperature) {
  const exact::Tank shape{2, 2, 6, 0, 0, {}};
  const double full = exact::full_volume(shape) * liters_per_m3;
  const TrueFill truth = true_fill(shape, liters_per_m3, 0.01, 0.1 * full);
  std::vector<Reading> readings = measured_fill(truth, even_batches(truth, 12, 0.9), 0);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    // From 0.2 % smaller than at the reference temperature to 0.5 % larger.
    readings[i].heel_factor = 0.998 + 0.007 * static_cast<double>(i) / 11;
    readings[i].volume -= truth.heel * (readings[i].heel_factor - 1);
  }
  const Fit fit = fit_fill(nominal_tank(shape), readings, geometry_settings({}, 0.005));
  EXPECT_NEAR(parameter(fit, "heel").fitted, truth.heel, 1e-6 * full);
  EXPECT_NEAR(parameter(fit, "level_offset").fitted, truth.level_offset, 1e-7);
  for (const FittedRow& row : fit.rows) EXPECT_NEAR(row.residual_volume, 0, 1e-6 * full);
}

// A flat-ended horizontal tank of 4 m by 10 m with a heating pipe of 0.5 m along its length,
// 0.15 m above the bottom: its true volume is the tank's less the pipe's. The instrument's
// signals stand at 0.4 and 3.6 m; the fill is read 40 times to +-3 mm.
class PipeTankFill : public ::testing::Test {
 protected:
  const exact::Tank shell{shape_flat_ends, 4, 10, 0, 0, std::nullopt};
  const exact::Tank pipe{shape_flat_ends, 0.5, 10, 0, 0, std::nullopt};
  const analysis::TrueTank nominal = nominal_tank(shell, 0.4, 3.6);
  const TrueFill truth{
      [this](double height) {
        return (exact::volume_below(shell, height) - exact::volume_below(pipe, height - 0.15)) *
               liters_per_m3;
      },
      0, 4, 0.02, 0};
  const double noise = 3 * millimetre;
  const std::vector<Reading> readings = measured_fill(truth, even_batches(truth, 40, 0.99), noise);
};

TEST_F(PipeTankFill, MonotoneFitGivesTheTable) {
  const Fit fit = fit_fill(nominal, readings, {FitMode::monotone, {}, noise});
  EXPECT_TRUE(fit.parameters.empty());
  EXPECT_LT(table_error_pct(fit, nominal, truth, 25), 0.2);
}

// Thirty readings of the pipe tank, the level's noise even within +-3 mm or normal with a
// standard deviation of 3 mm, whose tails reach further; the level noise set to 3 mm either way,
// as the instrument states it. Over 50 fills the smooth fit's table is at worst 0.14 % of span off
// the tank with even noise (0.09 % in the middle fill), the monotone fit's 0.20 %; with normal
// noise 0.22 % (0.11 %), the monotone fit's 0.45 % and the geometry fit's alone 0.78 %. Without
// noise it is 0.06 %, the true curve's own table 0.013 %: the bottom readings, where the pipe lies
// and the readings are sparse in level, bound what any smoothing of 30 readings can do there.
TEST_F(PipeTankFill, SmoothFitAveragesTheNoiseTheMonotoneFitPassesOn) {
  const FitSettings smooth{FitMode::smooth, {Dimension::diameter}, noise};
  const struct {
    testing::Scatter scatter;
    double bound;  // % of span
  } cases[] = {{testing::Scatter::even, 0.15}, {testing::Scatter::normal, 0.22}};
  for (const auto& [scatter, bound] : cases) {
    SCOPED_TRACE(static_cast<int>(scatter));
    double worst = 0, worst_monotone = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
      SCOPED_TRACE(seed);
      const std::vector<Reading> fill =
          measured_fill(truth, even_batches(truth, 30, 0.99), noise, seed, scatter);
      const Fit fit = fit_fill(nominal, fill, smooth);
      const double error = table_error_pct(fit, nominal, truth, 25);
      EXPECT_LT(error, bound);
      EXPECT_TRUE(rises(fit));
      worst = std::max(worst, error);
      worst_monotone = std::max(
          worst_monotone, table_error_pct(fit_fill(nominal, fill, {FitMode::monotone, {}, noise}),
                                          nominal, truth, 25));
    }
    EXPECT_LT(worst, worst_monotone);
  }
}

// The smooth fit lists its geometry's parameters, knows the heel as the geometry fit does and
// has no uncertainty; beyond the readings' levels the correction holds its end values.
TEST_F(PipeTankFill, SmoothFitKeepsTheGeometryBeyondTheReadings) {
  const FitSettings settings{FitMode::smooth, {Dimension::diameter}, noise};
  const Fit fit = fit_fill(nominal, readings, settings);
  const Fit geometry = fit_fill(nominal, readings, geometry_settings({Dimension::diameter}, noise));
  EXPECT_EQ(fit.mode, FitMode::smooth);
  ASSERT_EQ(fit.parameters.size(), geometry.parameters.size());
  for (std::size_t k = 0; k < fit.parameters.size(); ++k)
    EXPECT_EQ(fit.parameters[k].fitted, geometry.parameters[k].fitted);
  EXPECT_EQ(fit.sensitivity, nullptr);
  EXPECT_EQ(fit.lowest_level, geometry.lowest_level);
  EXPECT_EQ(fit.table_top, geometry.table_top);
  EXPECT_LT(fit.rms_level, 1.5 * noise);
  double first = fit.rows.front().level, last = first;
  for (const FittedRow& row : fit.rows) {
    first = std::min(first, row.level);
    last = std::max(last, row.level);
    EXPECT_NEAR(row.fitted_volume + row.residual_volume, row.volume, 1e-9 * fit.full_volume);
  }
  for (const double level : {fit.lowest_level, first / 2})
    EXPECT_NEAR(fit.volume_at(level) - geometry.volume_at(level),
                fit.volume_at(first) - geometry.volume_at(first), 1e-9 * fit.full_volume);
  EXPECT_NEAR(fit.volume_at(fit.highest_level) - geometry.volume_at(fit.highest_level),
              fit.volume_at(last) - geometry.volume_at(last), 1e-9 * fit.full_volume);
}

// Two batches logged in each other's rows: the readings fall there, and the correction is made
// smoother until the curve rises.
TEST_F(PipeTankFill, SmoothFitRisesWhereReadingsFall) {
  std::vector<Reading> swapped = readings;
  std::swap(swapped[20].volume, swapped[21].volume);
  EXPECT_TRUE(rises(fit_fill(nominal, swapped, {FitMode::smooth, {}, noise})));
}

// Readings whose curve is known: levels 1 to 6 with volumes that fall once.
std::vector<Reading> falling_once() {
  return {{1, 10, false, "a"}, {2, 20, false, "a"}, {3, 18, false, "a"},
          {4, 40, false, "a"}, {5, 50, false, "a"}, {6, 60, false, "a"}};
}

const analysis::TrueTank upright = nominal_tank({1, 2, 8, 0, 0, {}});

TEST(MonotoneFit, PoolsReadingsThatFallAndPassesThroughTheRest) {
  const Fit fit = fit_fill(upright, falling_once(), {FitMode::monotone, {}, 0.005});
  // Levels 2 and 3 pool into one point at 2.5 holding 19.
  EXPECT_DOUBLE_EQ(fit.volume_at(2.5), 19);
  EXPECT_DOUBLE_EQ(fit.volume_at(4), 40);
  EXPECT_DOUBLE_EQ(fit.rows[1].residual_volume, 20 - fit.volume_at(2));
  EXPECT_GT(fit.rows[1].residual_volume, 0);
  EXPECT_LT(fit.rows[2].residual_volume, 0);
  EXPECT_EQ(fit.rows[3].residual_volume, 0);
  EXPECT_EQ(fit.lowest_level, 1);
  EXPECT_EQ(fit.highest_level, 6);
  // Between the points the curve rises.
  for (int step = 0; step < 500; ++step)
    EXPECT_LT(fit.volume_at(1 + step * 0.01), fit.volume_at(1 + (step + 1) * 0.01));
}

TEST(MonotoneFit, ReadingsOfSeveralRunsAtOneLevelPoolIntoOnePoint) {
  std::vector<Reading> readings = falling_once();
  readings[2] = {3, 30, false, "a"};
  readings.push_back({3, 32, false, "b"});
  const Fit fit = fit_fill(upright, readings, {FitMode::monotone, {}, 0.005});
  EXPECT_DOUBLE_EQ(fit.volume_at(3), 31);
}

// The lowest reading pooled with one above it stands beside the curve too: the curve is known
// from the lowest reading on, level at the pool's volume below the pool's centre.
TEST(MonotoneFit, KnowsTheCurveFromTheLowestReadingToTheHighestPooledOrNot) {
  std::vector<Reading> readings = falling_once();
  readings.insert(readings.begin(), {0.5, 15, false, ""});
  readings.push_back({6.5, 55, false, ""});
  readings.push_back({7, 50, false, ""});
  const Fit fit = fit_fill(upright, readings, {FitMode::monotone, {}, 0.005});
  EXPECT_EQ(fit.lowest_level, 0.5);
  EXPECT_EQ(fit.highest_level, 7);
  EXPECT_DOUBLE_EQ(fit.volume_at(0.5), fit.volume_at(0.75));
  EXPECT_DOUBLE_EQ(fit.volume_at(7), fit.volume_at(6.75));
  for (const FittedRow& row : fit.rows) {
    SCOPED_TRACE(row.level);
    EXPECT_TRUE(std::isfinite(row.fitted_volume));
    EXPECT_TRUE(std::isfinite(row.residual_level));
  }
  EXPECT_TRUE(std::isfinite(fit.rms_level));
}

TEST(MonotoneFit, RefusesLevelsOutsideTheFillAndTooFewRisingPoints) {
  const Fit fit = fit_fill(upright, falling_once(), {FitMode::monotone, {}, 0.005});
  EXPECT_EQ(
      refusal([&] { fit.volume_at(6.5); }),
      "The measured fill covers the levels from 1.000 to 6.000 only: h1 and h2 of a table of the "
      "monotone fit must lie between them.");
  const std::vector<Reading> falling = {{1, 10, false, ""},
                                        {2, 30, false, ""},
                                        {3, 20, false, ""},
                                        {4, 25, false, ""},
                                        {5, 26, false, ""}};
  EXPECT_EQ(refusal([&] {
              fit_fill(upright, falling, {FitMode::monotone, {}, 0.005});
            }),
            "The monotone fit needs at least 4 rising points; the readings pool into 3.");
}

TEST(FitFill, RefusesWhatItCannotFitInOneSentence) {
  const exact::Tank sphere{0, 2, 0, 0, 0, {}};
  const exact::Tank cylinder{2, 2, 6, 0, 0, {}};
  const exact::Tank cone_less{1, 2, 6, 0, 0, {}};
  const std::vector<Reading> four = {
      {0.2, 0, false, ""}, {0.6, 100, false, ""}, {1.0, 200, false, ""}, {1.4, 300, false, ""}};
  std::vector<Reading> with_excluded = four;
  with_excluded[1].excluded = true;
  std::vector<Reading> above = four;
  above[2].level = 2.5;
  // Logged in cubic metres' thousandths against a tank in liters, in millimetres against one in
  // metres, and one batch typed a hundred times too large.
  std::vector<Reading> liters_as_m3 = four, millimetres = four, one_slip = four;
  for (Reading& reading : liters_as_m3) reading.volume *= 1000;
  for (Reading& reading : millimetres) reading.level *= 1000;
  one_slip[3].volume *= 100;
  struct Case {
    const char* name;
    exact::Tank shape;
    std::vector<Reading> readings;
    FitSettings settings;
    const char* message;
  } cases[] = {
      {"three readings left", cylinder, with_excluded, geometry_settings({}, 0.005),
       "A fit needs at least 4 readings that are not excluded; the log has 3."},
      {"more unknowns than readings", cylinder, four,
       geometry_settings({Dimension::diameter, Dimension::length}, 0.005),
       "Fitting 4 parameters needs at least 5 readings; the log has 4 to fit."},
      {"a level above the tank", cylinder, above, geometry_settings({}, 0.005),
       "Row 3: the level 2.500 lies above the tank's highest point, 2.000."},
      {"a level below it",
       sphere,
       {{-0.1, 0, false, ""}},
       geometry_settings({}, 0.005),
       "Row 1: the level -0.100 lies below the tank's lowest point, 0.000."},
      {"a sphere's length", sphere, four, geometry_settings({Dimension::length}, 0.005),
       "The Spherical tank has no length to fit."},
      {"a horizontal cylinder's cone", cylinder, four, geometry_settings({Dimension::cone}, 0.005),
       "The Cylindrical (flat ends) tank has no cone to fit."},
      {"a cone that is not there", cone_less, four, geometry_settings({Dimension::cone}, 0.005),
       "The Conical tank has no cone to fit."},
      {"no level noise", cylinder, four, geometry_settings({}, 0),
       "The level noise must be greater than 0."},
      {"volumes in another unit",
       cylinder,
       liters_as_m3,
       {FitMode::monotone, {}, 0.005},
       "The logged volumes reach 300,000 liters, 16 times the tank's 18,850 liters: is the volume "
       "unit right?"},
      {"levels in another unit", cylinder, millimetres, geometry_settings({}, 0.005),
       "The logged levels reach 1,400, 700 times the tank's height of 2: is the level unit "
       "right?"},
      {"one volume beyond the tank", cylinder, one_slip, geometry_settings({}, 0.005),
       "Row 4: the volume 30000.000 is more than 1.3 times what the tank holds, 18,850 liters."},
      {"runs of their own starts to the monotone fit", cylinder, four,
       FitSettings{FitMode::monotone, {}, 0.005, true},
       "The monotone fit knows no heel to join runs that count from their own starts: fit the "
       "geometry, or set Runs to share-heel if the log's volumes count on across the runs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { fit_fill(nominal_tank(c.shape), c.readings, c.settings); }), c.message);
  }
}

}  // namespace
}  // namespace fillmap::fill
