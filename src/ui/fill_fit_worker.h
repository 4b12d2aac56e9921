#pragma once
// The Fill page's fit on a worker thread: the texts it needs, copied so that the user types on
// while it runs, and what it brings back. Everything it works out comes from src/fill; it only
// puts the words beside the log's rows.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "fill/fitted_fill.h"
#include "ui/fill_log_model.h"

namespace fillmap {

// The texts a fit needs, copied so that the worker owns them while the user types on.
struct FitTask {
  fill::FillLog all_rows;
  fill::FillLog read_rows;
  fill::SettingTexts settings;
  Calculation nominal;
  std::optional<Ends> ends;
  Spacing spacing;
  char separator;
};

// What a fit on the worker thread brings back: its results or its refusal, and the words beside
// each row. `generation` is the page's count of changes when the fit started. The geometry fit
// brings its table's uncertainty by the GUM too, unchecked by Monte Carlo draws, which take too
// long to follow every edit.
struct FitOutcome {
  unsigned generation = 0;
  std::shared_ptr<const fill::FittedFill> fitted;
  std::optional<fill::TableUncertainty> uncertainty;
  QString log_fault;
  std::optional<fill::LogPlace> log_fault_place;
  QString fit_fault;
  std::vector<FillLogModel::RowNote> notes;
};

// Fits the task's rows that have been read and makes the fitted tank's table and its
// uncertainty; the notes go beside all its rows. Runs on a worker thread, with its own record of
// floating-point faults.
FitOutcome fit_on_worker(unsigned generation, const FitTask& task);

}  // namespace fillmap
