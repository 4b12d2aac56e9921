// What the Chart page takes after a calculation: the check of a 25-point table beside the true
// tank (d = 2, L = 10, L1 = 1, cylinders inclined by 30 degrees), the two charts and the words,
// drawn once to a picture as the user sees them. The goal is at most 50 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "calibration/calibration.h"
#include "geometry/tank_state.h"
#include "recording_view.h"
#include "store/my_dataset.h"
#include "ui/chart_page.h"

namespace {

using namespace fillmap;

// The tank of shape `shape` calculated with 25 points, and a Chart page of the window's size
// with the volumes and Inputs of item `volumes` and `points` chosen.
void BM_chart_page(benchmark::State& state) {
  const auto shape = static_cast<std::uint8_t>(state.range(0));
  testing::RecordingView fields;
  // Whole strings are moved in: GCC 12 at -O3 warns wrongly about copying short literals here.
  fields.texts[ParameterField::diameter] = std::string("2");
  fields.texts[ParameterField::points] = std::string("25");
  if (shape != shape_spherical) fields.texts[ParameterField::length_cyl] = std::string("10");
  if (shape == shape_conical) fields.texts[ParameterField::length_con] = std::string("1");
  if (shape > shape_conical) fields.texts[ParameterField::angle] = std::string("30");
  tank_state.tank_shape = shape;
  TMyDataSet table;
  if (!calculate(fields, table)) state.SkipWithError("the tank does not calculate");

  ChartPage page;
  page.resize(632, 395);
  page.show();  // the page makes its charts and choices when first shown
  page.findChild<QComboBox*>("VolumesChoice")->setCurrentIndex(static_cast<int>(state.range(1)));
  page.findChild<QComboBox*>("PointsChoice")->setCurrentIndex(static_cast<int>(state.range(2)));
  for (auto _ : state) {
    page.show_check(fields, table, "", " Zero  = 0.000", " Span = 1.000");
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

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
