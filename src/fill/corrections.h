#pragma once
// A measured fill's log turned into the readings the fits take: its numbers read and checked,
// and each metered batch brought to what it is in the tank at the tank's temperature, and then
// to what the nominal tank would hold.

#include <optional>
#include <string>
#include <vector>

#include "fill/fill_log.h"
#include "fill/reading.h"
#include "fill/setting_table.h"
#include "vocabulary/vocabulary.h"

namespace fillmap::fill {

// What the liquid does between the meter's temperature and the tank's.
enum class Liquid {
  none,         // nothing
  water,        // water: its density by Tanaka et al., Metrologia 38 (2001) 301
  coefficient,  // expands by `liquid_expansion` per kelvin
};

// Whether the runs of a log share the heel: their volumes count on from one run to the next (a
// fill and the drain that follows it, logged as one count), or each run counts from its own start
// (a second fill logged from 0, a drain logged from 0 downwards) and has a heel of its own. Auto
// decides from the log (see corrected).
enum class Runs { automatic, share_heel, own_heel };
inline constexpr std::array<Choice<Runs>, 3> runs_choices = {{
    {Runs::automatic, "auto", "auto", "decided from the log"},
    {Runs::share_heel, "share-heel", "share-heel",
     "one heel: the volumes count on across the runs"},
    {Runs::own_heel, "own-heel", "own-heel", "a heel for each run, counted from its own start"},
}};

// The corrections and their data, each starting as its setting does (setting_table.h): they
// correct nothing the log does not ask for. Their limits are the settings' too.
struct Corrections {
  // Each metered batch times this.
  double meter_factor = setting_description(FillSetting::meter_factor).start_value;
  Liquid liquid = Liquid::water;  // applied to the batches with both temperatures
  double liquid_expansion = 0;    // cubic, per kelvin, for Liquid::coefficient
  // Degrees C: the nominal tank's dimensions are its there.
  double reference_temperature =
      setting_description(FillSetting::reference_temperature).start_value;
  // Linear, per kelvin.
  double shell_expansion = setting_description(FillSetting::shell_expansion).start_value;
  Runs runs = Runs::automatic;
};

// The limits of the log's temperatures of water (degrees C); other liquids' are the reference
// temperature's.
inline constexpr double min_water_temperature = 0;
inline constexpr double max_water_temperature = 100;

// The fewest readings a fit takes.
inline constexpr std::size_t min_fitted_rows = 4;

// How a reading moves with the errors of what it is made of, for the fit's uncertainty.
struct ReadingSensitivity {
  // The batches the reading's volume holds: each batch's row, and its part of the volume.
  std::vector<std::pair<std::size_t, double>> batches;
  // What the volume grows by (volume units) when the meter's temperature reads 1 K more for
  // every batch.
  double meter_temperature = 0;
  // How fast the heel factor, and with it the whole content the tank holds at the reading, grows
  // relative to itself: per kelvin of the tank's temperature, and per unit of the shell's
  // linear expansion.
  double tank_temperature = 0;
  double shell_expansion = 0;
};

struct CorrectedLog {
  // Every row of the log in its order, the volume being the total since the first batch: for a
  // log of totals, each run's first total as given and its batches the differences from it; for
  // a log of batches, the sum of all of them so far (of its run's, where runs have their own
  // heels).
  std::vector<Reading> readings;
  std::vector<ReadingSensitivity> sensitivities;  // one for each reading
  // Each correction that changed a volume, as a sentence: "Meter factor 1.002 applied to every
  // batch."; and, where the runs have their own heels, that and why.
  std::vector<std::string> corrections;
  // The log has several runs, each counting from its own start: the fit gives each its heel.
  bool own_heels = false;
};

// Errors of what the log and the corrections say, for drawing the inputs as they may have been
// (a Monte Carlo propagation of their uncertainty): added to each row's level (size units), each
// batch times 1 + its error, the meter factor times 1 + its error, the temperatures and the
// shell's expansion moved by theirs. Empty lists leave theirs out.
struct InputErrors {
  std::vector<double> levels;
  std::vector<double> batches;
  double meter_factor = 0;
  double meter_temperature = 0, tank_temperature = 0;  // K
  double shell_expansion = 0;                          // per K
};

// The readings of the log with the corrections applied:
// - every batch times the meter factor;
// - a batch whose row gives both temperatures, times the liquid's expansion from the meter's
//   temperature to the tank's;
// - the volume of a row that gives the tank's temperature, divided by the shell's expansion
//   1 + 3 alpha (t - reference temperature): what the nominal tank holds at that level.
// A log of several runs counts from each run's own start where the Runs setting asks so or, on
// auto, where it is a log of totals and some later run's first total lies nearer 0 than the last
// total of the run before it: a fill that goes on, or the drain of what was filled, starts where
// the count stood, a new count starts near 0. A log of batches adds them up across its runs unless
// own-heel is asked, when each run's first batch counts from nothing.
// Numbers may be written with a point or with `decimal_separator`. Raises FillLogError for a
// log whose columns checked_columns refuses, a cell that is not what its column holds, a
// temperature outside -50 to 150 degrees C (0 to 100 for water), a run whose levels or volumes
// both rise and fall, fewer than min_fitted_rows readings for the fit, and corrections outside
// their limits.
// `errors` are added to what the log and the corrections say first.
CorrectedLog corrected(const FillLog& log, const Corrections& corrections, char decimal_separator,
                       const InputErrors& errors = {});

// A row of the log as numbers.
struct LoggedRow {
  double level = 0;
  double volume = 0;  // as logged: the total since the first batch, or the batch
  std::optional<double> meter_temperature;
  std::optional<double> tank_temperature;
  bool excluded = false;
  std::string run;
  double batch_error = 0;  // relative, drawn for a Monte Carlo propagation
};

// The log's rows read as numbers and checked, with the corrections' limits: corrected below as
// corrected above, so that a Monte Carlo propagation reads the log's texts once for all its draws.
struct LoggedNumbers {
  std::vector<LoggedRow> rows;
  bool totals = false;  // a log of totals, not of batches
};
LoggedNumbers logged_numbers(const FillLog& log, const Corrections& corrections,
                             char decimal_separator);
CorrectedLog corrected(const LoggedNumbers& numbers, const Corrections& corrections,
                       char decimal_separator, const InputErrors& errors = {});

// Water's density at `celsius`, kg/m3, free of air, at 101.325 kPa.
double water_density(double celsius);

}  // namespace fillmap::fill
