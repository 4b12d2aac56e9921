// The cost of one true volume and one true level per shape, horizontal and inclined at 30
// degrees (d = 2, L = 10), at a low level where a dished low end is cut across by the surface.

#include <benchmark/benchmark.h>

#include <numbers>

#include "exact/exact.h"

namespace {

using namespace fillmap::exact;

Tank tank_of(const benchmark::State& state) {
  Tank tank;
  tank.shape = static_cast<std::uint8_t>(state.range(0));
  tank.diameter = 2;
  tank.length = tank.shape == 0 ? 0 : 10;
  tank.cone = tank.shape == 1 ? 1 : 0;
  tank.angle = state.range(1) ? std::numbers::pi / 6 : 0;
  return tank;
}

// A height a tenth of the way up the table's range.
double low_height(const Tank& tank) { return 0.1 * table_height(tank); }

void BM_volume_below(benchmark::State& state) {
  const Tank tank = tank_of(state);
  double height = low_height(tank);
  for (auto _ : state) {
    benchmark::DoNotOptimize(height);
    benchmark::DoNotOptimize(volume_below(tank, height));
  }
}

void BM_level_for_volume(benchmark::State& state) {
  const Tank tank = tank_of(state);
  double volume = volume_below(tank, low_height(tank));
  for (auto _ : state) {
    benchmark::DoNotOptimize(volume);
    benchmark::DoNotOptimize(level_for_volume(tank, volume));
  }
}

void shapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"shape", "inclined"});
  b->Args({0, 0})->Args({1, 0});
  for (int shape = 2; shape <= 5; ++shape) b->Args({shape, 0})->Args({shape, 1});
}

BENCHMARK(BM_volume_below)->Apply(shapes);
BENCHMARK(BM_level_for_volume)->Apply(shapes);

}  // namespace
