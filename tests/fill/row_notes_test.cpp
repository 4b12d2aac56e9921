// The notes beside a log's rows: the level the nominal tank predicts for each row's volume, and
// the one reading misread by far more than the noise pointed out, whichever way the volumes are
// logged.

#include "fill/row_notes.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "fill/corrections.h"

namespace fillmap::fill {
namespace {

// An upright cylinder of 2 m diameter and 4 m on a flat bottom, in m3: a level is its volume
// over pi.
const analysis::TrueTank cylinder{{shape_conical, 2, 4, 0, 0, std::nullopt}, 0, 4, 1, "m3"};

TEST(RowNotes, PredictTheLevelsAndPointOutTheReadingOffTheFit) {
  struct Row {
    const char* level;
    const char* total;
    const char* batch;
    std::optional<double> predicted;  // the total over pi; none where the tank cannot say
    bool outside_tank;
    bool fitted;
    bool off_fit;
  };
  const Row rows[] = {
      {"0.5", "1.570796327", "1.570796327", 1.570796327, false, true, false},
      {"1.0", "3.141592654", "1.570796327", 3.141592654, false, true, false},
      {"1.5", "4.712388980", "1.570796326", 4.712388980, false, true, false},
      // Read 50 mm high: ten times the level noise.
      {"2.05", "6.283185307", "1.570796327", 6.283185307, false, true, true},
      {"2.5", "7.853981634", "1.570796327", 7.853981634, false, true, false},
      {"3.0", "9.424777961", "1.570796327", 9.424777961, false, true, false},
      // Still to be read: predicted, not fitted.
      {"", "10.995574288", "1.570796327", 10.995574288, false, false, false},
      // A volume being typed adds nothing to the rows below it.
      {"", "1.2.", "1.2.", std::nullopt, false, false, false},
      // Beyond the 12.566 m3 the tank holds.
      {"", "20", "9.004425712", std::nullopt, true, false, false},
  };
  for (const bool added : {false, true}) {
    SCOPED_TRACE(added ? "batches" : "totals");
    FillLog log{{"level", added ? "added" : "volume"}, {}, false};
    for (const Row& row : rows) log.rows.push_back({row.level, added ? row.batch : row.total});
    FillLog read = log;
    read.rows.resize(6);
    const Fit fit =
        fit_fill(cylinder, corrected(read, {}, '.').readings, {FitMode::geometry, {}, 0.005});

    const std::vector<RowNote> notes = row_notes(cylinder, log, '.', &fit);
    ASSERT_EQ(notes.size(), std::size(rows));
    for (std::size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(i);
      const Row& row = rows[i];
      ASSERT_EQ(notes[i].predicted.has_value(), row.predicted.has_value());
      if (row.predicted) {
        EXPECT_NEAR(*notes[i].predicted, *row.predicted / std::numbers::pi, 1e-9);
      }
      EXPECT_EQ(notes[i].outside_tank, row.outside_tank);
      EXPECT_EQ(notes[i].residual.has_value(), row.fitted);
      EXPECT_EQ(notes[i].off_fit, row.off_fit);
    }
    // Before a fit, the predicted levels alone.
    for (const RowNote& note : row_notes(cylinder, log, '.', nullptr))
      EXPECT_FALSE(note.residual || note.off_fit);
  }
}

}  // namespace
}  // namespace fillmap::fill
