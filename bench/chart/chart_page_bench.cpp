// What the Chart page takes after a calculation: the check of a 25-point table beside the true
// tank (d = 2, L = 10, L1 = 1, cylinders inclined by 30 degrees), the two charts and the words,
// drawn once to a picture as the user sees them. The goal is at most 50 ms.

#include <benchmark/benchmark.h>

#include <QComboBox>

#include "calibration/calibration.h"
#include "ui/chart_page.h"

namespace {

using namespace fillmap;

// The tank of shape `shape` calculated with 25 points, and a Chart page of the window's size
// with the volumes and Inputs of item `volumes` and `points` chosen.
void BM_chart_page(benchmark::State& state) {
  const auto shape = static_cast<std::uint8_t>(state.range(0));
  TankTexts typed;
  typed.shape = shape;
  // Whole strings are moved in: GCC 12 at -O3 warns wrongly about copying short literals here.
  typed.fields[ParameterField::diameter] = std::string("2");
  typed.fields[ParameterField::points] = std::string("25");
  if (shape != shape_spherical) typed.fields[ParameterField::length_cyl] = std::string("10");
  if (shape == shape_conical) typed.fields[ParameterField::length_con] = std::string("1");
  if (shape > shape_conical) typed.fields[ParameterField::angle] = std::string("30");
  const Calculation specified = calculate(typed);
  if (!specified.passed()) state.SkipWithError("the tank does not calculate");

  ChartPage page;
  page.resize(632, 395);
  page.show();  // the page makes its charts and choices when first shown
  page.findChild<QComboBox*>("VolumesChoice")->setCurrentIndex(static_cast<int>(state.range(1)));
  page.findChild<QComboBox*>("PointsChoice")->setCurrentIndex(static_cast<int>(state.range(2)));
  for (auto _ : state) {
    page.show_check(specified, "");
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_chart_page)
    ->ArgNames({"shape", "volumes", "points"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0}, {0}})
    ->Args({5, 1, 0})
    ->Args({5, 0, 1})
    ->Args({5, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
