#pragma once
// How a measured fill is fitted and corrected, as a tank file and fillmap-table give it: settings
// by name, each a text as typed.

#include <map>
#include <string>

#include "fill/corrections.h"
#include "fill/fit.h"

namespace fillmap::fill {

// The settings' names: the fit ("geometry" or "monotone"), the dimensions it frees (their words,
// separated by commas), the instrument's level noise (size units); the meter factor, the liquid
// ("water", "none" or its cubic expansion per kelvin), the reference temperature and the shell's
// linear expansion per kelvin.
inline constexpr const char* fit_setting = "fit";
inline constexpr const char* free_setting = "free";
inline constexpr const char* level_noise_setting = "level_noise";
inline constexpr const char* meter_factor_setting = "meter_factor";
inline constexpr const char* liquid_setting = "liquid";
inline constexpr const char* reference_temperature_setting = "reference_temperature";
inline constexpr const char* shell_expansion_setting = "shell_expansion";
inline constexpr const char* water_word = "water";
inline constexpr const char* no_liquid_word = "none";

using SettingTexts = std::map<std::string, std::string>;

struct FillSettings {
  FitSettings fit;
  Corrections corrections;
};

// Levels told to a person are small: millimetres, or inches where the size unit is feet.
struct LevelUnit {
  const char* name;
  double per_size_unit;
};
LevelUnit level_unit(const std::string& size_unit);

// The level noise when none is set: 5 mm, in the size unit `size_unit` (an item of its list).
double default_level_noise(const std::string& size_unit);
// The largest level noise taken, in metres: beyond it the number is in another unit than meant
// (5 for 5 mm in a tank measured in metres), not an instrument's noise.
inline constexpr double max_level_noise_metres = 0.1;

// The level noise setting's text (size units) in the level unit, as the window shows it, and the
// setting's text for a level noise typed in the level unit. A text that is not a number is kept
// as it is, for the settings' reading to refuse.
std::string level_noise_shown(const std::string& setting, const std::string& size_unit,
                              char decimal_separator);
std::string level_noise_setting_text(const std::string& shown, const std::string& size_unit,
                                     char decimal_separator);

// The settings that `texts` give for a tank measured in `size_unit`; a setting missing or blank
// keeps its default, one this program does not know is passed over. Raises FillLogError for a
// setting that is not a number or none of its words, naming it, and for a level noise that is
// not above 0 or is above max_level_noise_metres.
FillSettings read_fill_settings(const SettingTexts& texts, const std::string& size_unit,
                                char decimal_separator);

}  // namespace fillmap::fill
