#include "ui/fill_fit_worker.h"

#include "analysis/true_tank.h"
#include "fill/fit_texts.h"
#include "fill/row_notes.h"
#include "platform/conversions.h"
#include "platform/extended.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/qtext.h"

namespace fillmap {

namespace {

// The words beside each row: the level the nominal tank predicts for its volume, and for a
// reading off the fit by how much, against the level noise.
std::vector<FillLogModel::RowNote> note_texts(const FitTask& task, const fill::FittedFill* fitted) {
  const fill::LevelUnit unit = fill::level_unit(task.nominal.typed.size);
  std::vector<FillLogModel::RowNote> notes;
  for (const fill::RowNote& row :
       fill::row_notes(analysis::true_tank(task.nominal, task.ends), task.all_rows, task.separator,
                       fitted ? &fitted->fit : nullptr)) {
    FillLogModel::RowNote& note = notes.emplace_back();
    if (row.predicted)
      note.expected = qtext(FloatToStrF(*row.predicted, shown_digits, 3));
    else if (row.outside_tank)
      note.expected = QStringLiteral("outside the tank");
    if (row.off_fit)
      note.off_fit = QStringLiteral(
                         "%1 off the fit: more than three times the level "
                         "noise of %2.")
                         .arg(qtext(fill::level_text(*row.residual, unit)),
                              qtext(fill::level_text(fitted->settings.fit.level_noise, unit)));
  }
  return notes;
}

}  // namespace

FitOutcome fit_on_worker(unsigned generation, const FitTask& task) {
  // The worker thread keeps what an earlier fit on it left behind.
  const OwnFaultRecord own;
  FitOutcome outcome;
  outcome.generation = generation;
  try {
    auto fitted = std::make_shared<fill::FittedFill>(fill::fit_measured_fill(
        task.read_rows, task.settings, task.nominal, task.ends, task.separator));
    fill::diagnose_fill(*fitted, task.nominal, task.ends);
    fitted->table = fill::table_of_fit(task.nominal, fitted->fit, task.spacing);
    if (fitted->fit.sensitivity)
      outcome.uncertainty =
          fill::table_uncertainty(fitted->corrected, fitted->fit, fitted->settings.fit.level_noise,
                                  fill::curve_of_fit(task.nominal, fitted->fit), fitted->table,
                                  fitted->settings.uncertainty);
    outcome.fitted = std::move(fitted);
  } catch (const fill::FillLogError& fault) {
    outcome.log_fault = qtext(fault.what());
    outcome.log_fault_place = fault.place();
  } catch (const std::exception& fault) {
    // A fit or a table refused, or a tank the fit leads out of the instrument's model.
    outcome.fit_fault = qtext(fault.what());
  }
  // The predicted levels go beside the rows whether the log can be fitted yet or not.
  outcome.notes = note_texts(task, outcome.fitted.get());
  return outcome;
}

}  // namespace fillmap
