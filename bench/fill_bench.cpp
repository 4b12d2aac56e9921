// The fits of a measured fill of 200 readings: the geometry fit with five free parameters of an
// inclined cylinder with shallow ends, its diagnostics, the monotone fit of the same log, the
// smooth fit (the geometry fit and its correction), and a plan of a fill;
// the uncertainty of its table by the GUM, and by 10,000 Monte Carlo draws of a fill of 25.

#include <benchmark/benchmark.h>

#include <numbers>

#include "fill/diagnostics.h"
#include "fill/fit.h"
#include "fill/fitted_fill.h"
#include "fill/monte_carlo.h"
#include "fill/planner.h"
#include "synthetic_fill.h"

namespace {

using namespace fillmap;

constexpr double degree = std::numbers::pi / 180;

// A cylinder of 2 m by 10 m with shallow ends, inclined by 30 degrees, in meters and m3.
const exact::Tank nominal_shape{shape_shallow_ends, 2, 10, 0, 30 * degree, std::nullopt};
const analysis::TrueTank nominal{nominal_shape, 0, exact::table_height(nominal_shape), 1, "m3"};

// The true tank differs in every free dimension; its fill is read 200 times to +-3 mm.
std::vector<fill::Reading> log_of_200() {
  const exact::Tank shape{shape_shallow_ends, 2.02, 9.9, 0, 30.5 * degree, std::nullopt};
  const testing::TrueFill truth =
      testing::true_fill(shape, 1, 0.037, 0.02 * exact::full_volume(shape));
  return testing::measured_fill(truth, testing::even_batches(truth, 200, 0.98), 0.003);
}

void BM_geometry_fit(benchmark::State& state) {
  const auto readings = log_of_200();
  const fill::FitSettings settings{
      fill::FitMode::geometry,
      {fill::Dimension::diameter, fill::Dimension::length, fill::Dimension::angle},
      0.003};
  for (auto _ : state) benchmark::DoNotOptimize(fill::fit_fill(nominal, readings, settings));
}
BENCHMARK(BM_geometry_fit)->Unit(benchmark::kMillisecond);

// The diagnostics of the geometry fit with the diameter freed: among them the fits of the seven
// other sets of the three dimensions the inclined tank lets free.
void BM_diagnostics(benchmark::State& state) {
  const auto readings = log_of_200();
  const fill::FitSettings settings{fill::FitMode::geometry, {fill::Dimension::diameter}, 0.003};
  const fill::Fit fit = fill::fit_fill(nominal, readings, settings);
  TankTexts typed;
  typed.size = "meters";
  typed.volume = "m3";
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::diagnose(nominal, readings, settings, fit, typed));
}
BENCHMARK(BM_diagnostics)->Unit(benchmark::kMillisecond);

void BM_monotone_fit(benchmark::State& state) {
  const auto readings = log_of_200();
  const fill::FitSettings settings{fill::FitMode::monotone, {}, 0.003};
  for (auto _ : state) benchmark::DoNotOptimize(fill::fit_fill(nominal, readings, settings));
}
BENCHMARK(BM_monotone_fit)->Unit(benchmark::kMillisecond);

void BM_smooth_fit(benchmark::State& state) {
  const auto readings = log_of_200();
  const fill::FitSettings settings{
      fill::FitMode::smooth,
      {fill::Dimension::diameter, fill::Dimension::length, fill::Dimension::angle},
      0.003};
  for (auto _ : state) benchmark::DoNotOptimize(fill::fit_fill(nominal, readings, settings));
}
BENCHMARK(BM_smooth_fit)->Unit(benchmark::kMillisecond);

// The log of `readings` readings as a log of totals, and the tank typed as `nominal` is.
fill::FillLog log_of(const std::vector<fill::Reading>& readings) {
  fill::FillLog log{{"level", "volume"}, {}, false};
  for (const fill::Reading& reading : readings)
    log.rows.push_back(
        {fill::number_text(reading.level, '.'), fill::number_text(reading.volume, '.')});
  return log;
}

// The benchmarks' tanks as typed: the inclined one above, and a horizontal one of 2 m by 6 m with
// hemispherical ends, whose volume is closed-form.
Calculation typed_tank(int shape, const char* length, const char* inclination) {
  using enum ParameterField;
  TankTexts typed;
  typed.shape = shape;
  typed.fields = {{points, "15"},   {diameter, "2"},     {length_cyl, length}, {angle, inclination},
                  {length_con, ""}, {min_signal, "min"}, {max_signal, "max"}};
  typed.volume = "m3";
  return calculate(typed);
}

Calculation inclined_tank() { return typed_tank(shape_shallow_ends, "10", "30"); }
Calculation horizontal_tank() { return typed_tank(shape_hemispherical_ends, "6", "0"); }

// A fill of `typed` from `readings`, the first `count` of them spread over the fill, with `free`
// dimensions freed, and its table.
fill::FittedFill fitted_fill(const Calculation& typed, std::vector<fill::Reading> readings,
                             std::size_t count, const char* free) {
  std::vector<fill::Reading> fewer;
  for (std::size_t k = 0; k < count; ++k) fewer.push_back(readings[k * readings.size() / count]);
  fill::FittedFill fitted = fill::fit_measured_fill(
      log_of(fewer), {{"free", free}, {"level_noise", "0.003"}}, typed, std::nullopt, '.');
  fitted.table = fill::table_of_fit(typed, fitted.fit, Spacing::optimal);
  return fitted;
}

// 25 readings of the horizontal tank, its true diameter 1 % over the typed one.
std::vector<fill::Reading> horizontal_log() {
  const exact::Tank shape{shape_hemispherical_ends, 2.02, 6, 0, 0, std::nullopt};
  const testing::TrueFill truth =
      testing::true_fill(shape, 1, 0.037, 0.02 * exact::full_volume(shape));
  return testing::measured_fill(truth, testing::even_batches(truth, 25, 0.98), 0.003);
}

// What the GUM adds to a fit of 200 readings.
void BM_gum_uncertainty(benchmark::State& state) {
  const Calculation typed = inclined_tank();
  const fill::FittedFill fitted = fitted_fill(typed, log_of_200(), 200, "diameter,length,angle");
  const analysis::VolumeCurve curve = fill::curve_of_fit(typed, fitted.fit);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        fill::table_uncertainty(fitted.corrected, fitted.fit, 0.003, curve, fitted.table, {}));
}
BENCHMARK(BM_gum_uncertainty)->Unit(benchmark::kMillisecond);

// 10,000 draws of a fill of 25 readings, on every core: the horizontal tank with its diameter
// freed (0), and the inclined one, whose volumes take numeric integrals, with three dimensions (1).
void BM_monte_carlo_uncertainty(benchmark::State& state) {
  const bool inclined = state.range(0) == 1;
  const Calculation typed = inclined ? inclined_tank() : horizontal_tank();
  const fill::FittedFill fitted =
      inclined ? fitted_fill(typed, log_of_200(), 25, "diameter,length,angle")
               : fitted_fill(typed, horizontal_log(), 25, "diameter");
  const fill::TableUncertainty gum = fill::table_uncertainty(
      fitted.corrected, fitted.fit, 0.003, fill::curve_of_fit(typed, fitted.fit), fitted.table, {});
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::monte_carlo_uncertainty(
        typed, std::nullopt, fitted, gum, fill::default_trials, fill::default_seed, '.'));
}
BENCHMARK(BM_monte_carlo_uncertainty)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_plan_fill(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::plan_fill(nominal, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_plan_fill)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
