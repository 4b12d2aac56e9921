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

// The level noise when none is set: 5 mm, in the size unit `size_unit` (an item of its list).
double default_level_noise(const std::string& size_unit);

// The settings that `texts` give for a tank measured in `size_unit`; a setting missing or blank
// keeps its default, one this program does not know is passed over. Raises FillLogError for a
// setting that is not a number or none of its words, naming it, and for a level noise that is
// not above 0.
FillSettings read_fill_settings(const SettingTexts& texts, const std::string& size_unit,
                                char decimal_separator);

}  // namespace fillmap::fill
