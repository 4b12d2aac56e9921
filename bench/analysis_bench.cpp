// The whole check of a 25-point table against the real tank, per shape and per kind of table
// (0 the instrument's, 1 true volumes, 2 optimal Inputs, 3 both): what the window runs after
// every calculation.

#include <benchmark/benchmark.h>

#include "analysis/check.h"
#include "calibration/calibration.h"
#include "geometry/tank_state.h"
#include "recording_view.h"
#include "store/my_dataset.h"

namespace {

using namespace fillmap;

void BM_check_25_points(benchmark::State& state) {
  tank_state = TankState{};
  tank_state.tank_shape = static_cast<std::uint8_t>(state.range(0));
  testing::RecordingView view;
  using enum ParameterField;
  view.texts = {{points, "25"},    {diameter, "2"},     {length_cyl, "10"}, {angle, "30"},
                {length_con, "1"}, {min_signal, "min"}, {max_signal, "max"}};
  TMyDataSet table, scratch;
  if (!calculate(view, table)) state.SkipWithError("the tank does not calculate");
  const analysis::TableKind kind{static_cast<analysis::Model>(state.range(1) & 1),
                                 static_cast<analysis::Spacing>(state.range(1) >> 1)};
  analysis::TankCheck(view, exact::ShallowEnds::stated).make_table(view, table, kind, 25);
  for (auto _ : state) {
    const analysis::TankCheck tank(view, exact::ShallowEnds::stated);
    benchmark::DoNotOptimize(tank.check(table, kind, scratch));
  }
}
BENCHMARK(BM_check_25_points)
    ->ArgNames({"shape", "kind"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
