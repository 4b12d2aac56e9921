// The whole check of a 25-point table against the real tank, per shape and per kind of table
// (0 the instrument's, 1 true volumes, 2 optimal Inputs, 3 both): what the window runs after
// every calculation.

#include <benchmark/benchmark.h>

#include "analysis/check.h"
#include "analysis/optimal_inputs.h"
#include "calibration/calibration.h"

namespace {

using namespace fillmap;

// The 25-point table of the benchmark's tank of the shape state.range(0).
Calculation tank_of_shape(benchmark::State& state) {
  using enum ParameterField;
  TankTexts typed;
  typed.shape = static_cast<int>(state.range(0));
  typed.fields = {{points, "25"},    {diameter, "2"},     {length_cyl, "10"}, {angle, "30"},
                  {length_con, "1"}, {min_signal, "min"}, {max_signal, "max"}};
  Calculation specified = calculate(typed);
  if (!specified.passed()) state.SkipWithError("the tank does not calculate");
  return specified;
}

void BM_check_25_points(benchmark::State& state) {
  const Calculation specified = tank_of_shape(state);
  const analysis::TableKind kind{static_cast<Model>(state.range(1) & 1),
                                 static_cast<Spacing>(state.range(1) >> 1)};
  const Calculation table = analysis::TankCheck(specified, std::nullopt).make_table(kind, 25);
  for (auto _ : state) {
    const analysis::TankCheck tank(specified, std::nullopt);
    benchmark::DoNotOptimize(tank.check(table, kind));
  }
}
BENCHMARK(BM_check_25_points)
    ->ArgNames({"shape", "kind"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The optimal Inputs of one table, per shape and number of points: the check's advice asks for
// every number of points in turn.
void BM_optimal_inputs(benchmark::State& state) {
  const Calculation specified = tank_of_shape(state);
  const analysis::TankCheck tank(specified, std::nullopt);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        analysis::optimal_inputs(tank.true_curve(), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_optimal_inputs)
    ->ArgNames({"shape", "points"})
    ->ArgsProduct({{0, 2, 5}, {1, 4, 8, 12, 16, 20, 25}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
