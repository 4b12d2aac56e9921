#pragma once
// A measured fill's log turned into the readings the fits take: its numbers read and checked,
// and each metered batch brought to what it is in the tank at the tank's temperature, and then
// to what the nominal tank would hold.

#include <map>
#include <string>
#include <vector>

#include "fill/fill_log.h"
#include "fill/reading.h"

namespace fillmap::fill {

// What the liquid does between the meter's temperature and the tank's.
enum class Liquid {
  none,         // nothing
  water,        // water: its density by Tanaka et al., Metrologia 38 (2001) 301
  coefficient,  // expands by `liquid_expansion` per kelvin
};

// The corrections and their data; the defaults correct nothing the log does not ask for.
struct Corrections {
  double meter_factor = 1;            // each metered batch times this
  Liquid liquid = Liquid::water;      // applied to the batches with both temperatures
  double liquid_expansion = 0;        // cubic, per kelvin, for Liquid::coefficient
  double reference_temperature = 15;  // degrees C: the nominal tank's dimensions are its there
  double shell_expansion = 12e-6;     // linear, per kelvin: carbon steel
};

// The limits of the corrections' data and of the log's temperatures (degrees C).
inline constexpr double min_meter_factor = 0.5;
inline constexpr double max_meter_factor = 2;
inline constexpr double max_liquid_expansion = 0.01;
inline constexpr double max_shell_expansion = 0.001;
inline constexpr double min_temperature = -50;
inline constexpr double max_temperature = 150;
inline constexpr double min_water_temperature = 0;
inline constexpr double max_water_temperature = 100;

// The fewest readings a fit takes.
inline constexpr std::size_t min_fitted_rows = 4;

// The corrections' names among a fill's settings in a tank file, each a text: the meter factor,
// the liquid ("water", "none" or its cubic expansion per kelvin), the reference temperature and
// the shell's linear expansion per kelvin.
inline constexpr const char* meter_factor_setting = "meter_factor";
inline constexpr const char* liquid_setting = "liquid";
inline constexpr const char* reference_temperature_setting = "reference_temperature";
inline constexpr const char* shell_expansion_setting = "shell_expansion";
inline constexpr const char* water_word = "water";
inline constexpr const char* no_liquid_word = "none";

struct CorrectedLog {
  // Every row of the log in its order, the volume being the total since the first batch: for a
  // log of totals, each run's first total as given and its batches the differences from it; for
  // a log of batches, the sum of all of them so far.
  std::vector<Reading> readings;
  // Each correction that changed a volume, as a sentence: "Meter factor 1.002 applied to every
  // batch."
  std::vector<std::string> corrections;
};

// The readings of the log with the corrections applied:
// - every batch times the meter factor;
// - a batch whose row gives both temperatures, times the liquid's expansion from the meter's
//   temperature to the tank's;
// - the volume of a row that gives the tank's temperature, divided by the shell's expansion
//   1 + 3 alpha (t - reference temperature): what the nominal tank holds at that level.
// Numbers may be written with a point or with `decimal_separator`. Raises FillLogError for a
// log whose columns checked_columns refuses, a cell that is not what its column holds, a
// temperature outside -50 to 150 degrees C (0 to 100 for water), a run whose levels or volumes
// both rise and fall, fewer than min_fitted_rows readings for the fit, and corrections outside
// their limits.
CorrectedLog corrected(const FillLog& log, const Corrections& corrections, char decimal_separator);

// The corrections that a fill's settings give; a setting missing or blank keeps its default.
// Raises FillLogError for a setting that is not a number or, the liquid, none of its words.
Corrections read_corrections(const std::map<std::string, std::string>& settings,
                             char decimal_separator);

// Water's density at `celsius`, kg/m3, free of air, at 101.325 kPa.
double water_density(double celsius);

}  // namespace fillmap::fill
