// What the Fill page takes from an edit of a 200-row log to the page painted with the new fit:
// the pause after the typing, the geometry fit and the fitted table on the worker thread, and the
// results drawn. The goal is at most 150 ms.

#include <QtCore/qtestsupport_core.h>
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QTableView>

#include "analysis/true_tank.h"
#include "calibration/calibration.h"
#include "fill/planner.h"
#include "ui/fill_page.h"

namespace {

using namespace fillmap;

// A horizontal cylinder 2 across and 6 long with the ends of shape `shape`, inclined by
// `angle` degrees.
Calculation cylinder(std::uint8_t shape, const char* angle) {
  TankTexts typed;
  typed.shape = shape;
  // Whole strings are moved in: GCC 12 at -O3 warns wrongly about copying short literals here.
  typed.fields[ParameterField::diameter] = std::string("2");
  typed.fields[ParameterField::length_cyl] = std::string("6");
  typed.fields[ParameterField::angle] = std::string(angle);
  return calculate(typed);
}

// A fill of 200 readings where the planner puts them, each level a few millimetres off and the
// instrument's zero 10 mm above the bottom.
FillTexts measured_fill(const Calculation& tank) {
  const std::vector<fill::PlannedStep> steps =
      fill::plan_fill(analysis::true_tank(tank, std::nullopt), 200);
  FillTexts fill{{"level", "volume"}, {}, {}, false, {}};
  for (std::size_t i = 0; i < steps.size(); ++i)
    fill.rows.push_back({std::to_string(steps[i].level - 0.01 + 0.002 * double(i % 3) - 0.002),
                         std::to_string(steps[i].volume - steps[0].volume)});
  return fill;
}

void BM_fill_page_edit(benchmark::State& state) {
  const Calculation tank =
      cylinder(static_cast<std::uint8_t>(state.range(0)), state.range(1) ? "30" : "0");
  if (!tank.passed()) state.SkipWithError("the tank does not calculate");
  FillPage page;
  page.resize(632, 395);
  page.show();
  page.open_fill(measured_fill(tank));
  page.show_tank(tank, std::nullopt, "");
  QAbstractItemModel* log = page.findChild<QTableView*>("GridLog")->model();
  const QModelIndex reading = log->index(100, 0);
  const QString level = reading.data().toString();
  if (!QTest::qWaitFor([&] { return !page.updating(); }, 60000))
    state.SkipWithError("no first fit");
  int edit = 0;
  for (auto _ : state) {
    // A reading typed again a millimetre off, and back.
    log->setData(reading, ++edit % 2 ? QString::number(level.toDouble() + 0.001) : level);
    if (!QTest::qWaitFor([&] { return !page.updating(); }, 60000))
      state.SkipWithError("no fit shown");
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_fill_page_edit)
    ->ArgNames({"shape", "inclined"})
    ->Args({shape_flat_ends, 0})
    ->Args({shape_hemispherical_ends, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
