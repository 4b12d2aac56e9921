#pragma once
// The settings of a measured fill's fit and corrections as every front end names them: the tank
// file's key, fillmap-table's option, the Fill page's and the fill report's label, the unit,
// what stands when nothing is typed, and the limits of a number.

#include <array>
#include <cstddef>
#include <limits>

namespace fillmap::fill {

// In the Fill page's order, which fillmap-table's help and the fill report follow too.
enum class FillSetting {
  fit,
  free,
  runs,
  level_noise,
  meter_factor,
  reference_temperature,
  liquid,
  shell_expansion,
  // The standard uncertainties of what the fill is made of. The page has no letter left for
  // them: Tab reaches them from the button that unfolds them.
  meter_uncertainty,
  meter_factor_uncertainty,
  meter_temperature_uncertainty,
  tank_temperature_uncertainty,
  shell_expansion_uncertainty,
};

// What a setting's number is told in: a level (typed in the tank's size unit by fillmap-table
// and in its level unit on the page, mm or inches), degrees C, per kelvin, per cent, or kelvins.
enum class SettingUnit { none, level, celsius, per_kelvin, percent, kelvin };

struct SettingDescription {
  FillSetting setting;
  const char* key;     // the tank file's, which messages about the setting quote
  const char* option;  // fillmap-table's
  const char* label;   // the page's and the report's, before its unit
  char access_key;     // the label's letter the page underlines; 0 for none
  SettingUnit unit;
  // What stands when nothing is typed: a word, or (start_word null) the number start_value, a
  // level's in metres.
  const char* start_word;
  double start_value;
  // The numbers taken, in the setting's unit (a level's in metres): a number of `liquid` is its
  // cubic expansion; the level noise must also be above 0.
  double low, high;
  const char* help;       // what it is, fillmap-table's help and the page's tip
  const char* type_name;  // the option's value in fillmap-table's help
};

inline constexpr double no_number = std::numeric_limits<double>::quiet_NaN();

// The temperatures taken, degrees C: the reference temperature's and the log's.
inline constexpr double min_temperature = -50;
inline constexpr double max_temperature = 150;

inline constexpr const char* water_word = "water";
inline constexpr const char* no_liquid_word = "none";

inline constexpr std::array<SettingDescription, 13> setting_descriptions = {{
    {FillSetting::fit, "fit", "--fit", "Fit", 't', SettingUnit::none, "geometry", no_number,
     no_number, no_number,
     "the fit: geometry (the tank's dimensions), monotone (a rising curve) or smooth (the "
     "geometry with a smooth correction)",
     "MODE"},
    {FillSetting::free, "free", "--free", "Free", 0, SettingUnit::none, "", no_number, no_number,
     no_number,
     "dimensions the geometry fit frees beside the instrument's zero and the heel: diameter, "
     "length, angle, cone, separated by commas",
     "LIST"},
    {FillSetting::runs, "runs", "--runs", "Runs", 0, SettingUnit::none, "auto", no_number,
     no_number, no_number,
     "whether the log's runs share one heel: share-heel (the volumes count on across the runs), "
     "own-heel (each run counts from its own start and has a heel of its own), or auto (own-heel "
     "where a later run's first total lies nearer 0 than the last total of the run before it)",
     "MODE"},
    {FillSetting::level_noise, "level_noise", "--level-noise", "Level noise", 'n',
     SettingUnit::level, nullptr, 0.005, 0, 0.1,
     "the instrument's level noise: larger residuals count linearly", "NOISE"},
    {FillSetting::meter_factor, "meter_factor", "--meter-factor", "Meter factor", 'M',
     SettingUnit::none, nullptr, 1, 0.5, 2, "each metered batch times this factor", "FACTOR"},
    {FillSetting::reference_temperature, "reference_temperature", "--reference-temperature",
     "Reference temperature", 'u', SettingUnit::celsius, nullptr, 15, min_temperature,
     max_temperature, "the temperature of the tank's nominal dimensions", "CELSIUS"},
    {FillSetting::liquid, "liquid", "--liquid", "Liquid", 'L', SettingUnit::none, water_word,
     no_number, 0, 0.01,
     "the liquid's expansion from the meter's to the tank's temperature: water, none, or a cubic "
     "expansion per kelvin",
     "LIQUID"},
    {FillSetting::shell_expansion, "shell_expansion", "--shell-expansion", "Shell expansion", 'h',
     SettingUnit::per_kelvin, nullptr, 12e-6, 0, 0.001,
     "the shell's linear expansion, carbon steel's unless given", "ALPHA"},
    {FillSetting::meter_uncertainty, "meter_uncertainty", "--meter-uncertainty",
     "Meter, each batch", 0, SettingUnit::percent, nullptr, 0.1, 0, 10,
     "the meter's standard uncertainty of each batch, independent from batch to batch, 0 to "
     "leave it out",
     "PCT"},
    {FillSetting::meter_factor_uncertainty, "meter_factor_uncertainty",
     "--meter-factor-uncertainty", "Meter factor", 0, SettingUnit::percent, nullptr, 0.05, 0, 10,
     "the standard uncertainty of the meter factor, the same for every batch, 0 to leave it out",
     "PCT"},
    {FillSetting::meter_temperature_uncertainty, "meter_temperature_uncertainty",
     "--meter-temperature-uncertainty", "Meter's temperature", 0, SettingUnit::kelvin, nullptr, 0.2,
     0, 10,
     "the standard uncertainty of the meter's thermometer, the same for every batch, 0 to leave "
     "it out",
     "K"},
    {FillSetting::tank_temperature_uncertainty, "tank_temperature_uncertainty",
     "--tank-temperature-uncertainty", "Tank's temperature", 0, SettingUnit::kelvin, nullptr, 0.5,
     0, 10,
     "the standard uncertainty of the tank's temperature, the same for every reading, 0 to leave "
     "it out",
     "K"},
    {FillSetting::shell_expansion_uncertainty, "shell_expansion_uncertainty",
     "--shell-expansion-uncertainty", "Shell expansion", 0, SettingUnit::per_kelvin, nullptr, 1e-6,
     0, 1e-4, "the standard uncertainty of the shell's linear expansion, 0 to leave it out",
     "ALPHA"},
}};

constexpr const SettingDescription& setting_description(FillSetting setting) {
  return setting_descriptions[static_cast<std::size_t>(setting)];
}

// The tank file's key of `setting`.
constexpr const char* setting_key(FillSetting setting) { return setting_description(setting).key; }

}  // namespace fillmap::fill
