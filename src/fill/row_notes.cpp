/*
 * Gives each logged row its note: the nominal tank's level at the row's logged total, or
 * outside_tank where that lookup refuses, then, with a fit, the fit's residual and off-fit flag.
 */
#include "fill/row_notes.h"

namespace fillmap::fill {

std::vector<RowNote> row_notes(const analysis::TrueTank& nominal, const FillLog& log,
                               char decimal_separator, const Fit* fit) {
  const std::vector<std::optional<double>> totals = logged_totals(log, decimal_separator);
  std::vector<RowNote> notes(totals.size());
  for (std::size_t row = 0; row < notes.size(); ++row) {
    if (!totals[row]) continue;
    try {
      notes[row].predicted = analysis::level_for(nominal, *totals[row]);
    } catch (const analysis::Refused&) {
      notes[row].outside_tank = true;
    }
  }
  // Copied by index, so the fit's rows are taken as the log's first rows; rows past either list
  // keep no residual.
  for (std::size_t row = 0; fit && row < fit->rows.size() && row < notes.size(); ++row) {
    notes[row].residual = fit->rows[row].residual_level;
    notes[row].off_fit = fit->rows[row].off_fit;
  }
  return notes;
}

}  // namespace fillmap::fill
