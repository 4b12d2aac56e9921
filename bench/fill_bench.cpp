// The fits of a measured fill of 200 readings: the geometry fit with five free parameters of an
// inclined cylinder with shallow ends, the monotone fit of the same log, and a plan of a fill.

#include <benchmark/benchmark.h>

#include <numbers>

#include "fill/fit.h"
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

void BM_plan_fill(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(fill::plan_fill(nominal, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_plan_fill)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
