// The table of 25 points for each shape, and the fixed text every number of it goes through.

#include <benchmark/benchmark.h>

#include "calibration/calibration.h"
#include "platform/conversions.h"

namespace {

using namespace fillmap;

void BM_generate_table_25_points(benchmark::State& state) {
  Calculation checked;
  TankState& tank = checked.tank;
  // Shape 0 gets only a diameter, shape 1 adds a cylinder length and a cone length, and shapes 2
  // to 5 add a cylinder length and an inclination of pi/6 (30 degrees).
  tank.tank_shape = static_cast<std::uint8_t>(state.range(0));
  tank.diameter = 2;
  if (tank.tank_shape != 0) tank.length_cyl = 10;
  if (tank.tank_shape == 1) tank.length_con = 1;
  if (tank.tank_shape >= 2) tank.angle = 0.5235988f;
  // Top of the signal range: the diameter for shape 0, 10 + 1 = 11 for shape 1, and 10·sin 30° +
  // 2·cos 30° = 5 + 1.732051 when inclined.
  const float max_height = tank.tank_shape == 0 ? 2.0f : tank.tank_shape == 1 ? 11.0f : 6.732051f;
  tank.min_signal = 0;
  tank.max_signal = max_height;
  for (auto _ : state) {
    // Each iteration copies the prepared calculation, so every table is generated from the same
    // starting state.
    Calculation outcome = checked;
    generate_table(outcome, "meters", "m3", max_height, even_inputs(25));
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations() * 27);
}
BENCHMARK(BM_generate_table_25_points)->ArgName("shape")->DenseRange(0, 5);

void BM_FloatToStrF_fixed(benchmark::State& state) {
  extended value = 523.5987755982988L;
  for (auto _ : state) {
    // Passing the value through DoNotOptimize keeps the compiler from treating it as a constant
    // and folding the conversion away.
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(FloatToStrF(value, 7, 3));
  }
}
BENCHMARK(BM_FloatToStrF_fixed);

}  // namespace
