// The fits of a measured fill of 200 readings: the geometry fit with five free parameters of an
// inclined cylinder with shallow ends, the monotone fit of the same log, and a plan of a fill;
// the uncertainty of its table by the GUM, and by 10,000 Monte Carlo draws of a fill of 25.

#include <benchmark/benchmark.h>

#include <numbers>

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

void BM_monotone_fit(benchmark::State& state) {
  const auto readings = log_of_200();
  const fill::FitSettings settings{fill::FitMode::monotone, {}, 0.003};
  for (auto _ : state) benchmark::DoNotOptimize(fill::fit_fill(nominal, readings, settings));
}
BENCHMARK(BM_monotone_fit)->Unit(benchmark::kMillisecond);

// The log of `readings` readings as a log of totals, and the tank typed as `nominal` is.
fill::FillLog log_of(const std::vector<fill::Reading>& readings) {
  fill::FillLog log{{"level", "volume"}, {}, false};
  for (const fill::Reading& reading : readings)
    log.rows.push_back(
        {fill::number_text(reading.level, '.'), fill::number_text(reading.volume, '.')});
  return log;
}

Calculation typed_tank() {
  TankTexts typed;
  typed.shape = shape_shallow_ends;
  typed.fields[ParameterField::diameter] = "2";
  typed.fields[ParameterField::length_cyl] = "10";
  typed.fields[ParameterField::angle] = "30";
  typed.volume = "m3";
  return calculate(typed);
}

fill::FittedFill fitted_fill(const Calculation& typed, std::size_t readings) {
  std::vector<fill::Reading> log = log_of_200();
  if (readings < log.size()) {
    std::vector<fill::Reading> fewer;
    for (std::size_t k = 0; k < readings; ++k) fewer.push_back(log[k * log.size() / readings]);
    log = fewer;
  }
  fill::FittedFill fitted = fill::fit_measured_fill(
      log_of(log), {{"free", "diameter,length,angle"}, {"level_noise", "0.003"}}, typed,
      std::nullopt, '.');
  fitted.table = fill::table_of_fit(typed, fitted.fit, Spacing::optimal);
  return fitted;
}

// What the GUM adds to a fit of 200 readings.
void BM_gum_uncertainty(benchmark::State& state) {
  const Calculation typed = typed_tank();
  const fill::FittedFill fitted = fitted_fill(typed, 200);
  const analysis::VolumeCurve curve = fill::curve_of_fit(typed, fitted.fit);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        fill::table_uncertainty(fitted.corrected, fitted.fit, 0.003, curve, fitted.table, {}));
}
BENCHMARK(BM_gum_uncertainty)->Unit(benchmark::kMillisecond);

// 10,000 draws of a fill of 25 readings, on every core.
void BM_monte_carlo_uncertainty(benchmark::State& state) {
  const Calculation typed = typed_tank();
  const fill::FittedFill fitted = fitted_fill(typed, 25);
  const fill::TableUncertainty gum = fill::table_uncertainty(
      fitted.corrected, fitted.fit, 0.003, fill::curve_of_fit(typed, fitted.fit), fitted.table, {});
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::monte_carlo_uncertainty(
        typed, std::nullopt, fitted, gum, fill::default_trials, fill::default_seed, '.'));
}
BENCHMARK(BM_monte_carlo_uncertainty)->Unit(benchmark::kSecond)->Iterations(1);

void BM_plan_fill(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::plan_fill(nominal, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_plan_fill)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
