#pragma once
// How a measured fill is fitted and corrected, as a tank file and fillmap-table give it: settings
// by their keys (setting_table.h), each a text as typed.

#include <map>
#include <string>

#include "fill/corrections.h"
#include "fill/fit.h"
#include "fill/setting_table.h"
#include "fill/uncertainty.h"

namespace fillmap::fill {

using SettingTexts = std::map<std::string, std::string>;

struct FillSettings {
  FitSettings fit;
  Corrections corrections;
  UncertaintyInputs uncertainty;
};

// Levels told to a person are small: millimetres, or inches where the size unit is feet.
struct LevelUnit {
  const char* name;
  double per_size_unit;
};
LevelUnit level_unit(const std::string& size_unit);

// The level noise when none is set, in the size unit `size_unit` (an item of its list).
double default_level_noise(const std::string& size_unit);

// What the number of a setting is told in, for a tank measured in `size_unit`: "mm", "°C",
// "per K", or empty.
std::string unit_text(SettingUnit unit, const std::string& size_unit);
// What stands for `setting` when nothing is typed, as the page shows it: its word, or its number
// in its unit (the level noise in the level unit of `size_unit`).
std::string start_text(const SettingDescription& setting, const std::string& size_unit,
                       char decimal_separator);

// The level noise setting's text (size units) in the level unit, as the window shows it, and the
// setting's text for a level noise typed in the level unit. A text that is not a number is kept
// as it is, for the settings' reading to refuse.
std::string level_noise_shown(const std::string& setting, const std::string& size_unit,
                              char decimal_separator);
std::string level_noise_setting_text(const std::string& shown, const std::string& size_unit,
                                     char decimal_separator);

// The settings that `texts` give for a tank measured in `size_unit`; a setting missing or blank
// keeps its default, one this program does not know is passed over. Raises FillLogError for a
// setting that is not a number or none of its words, naming it, for a level noise that is not
// above 0 or is above its limit, and for an uncertainty outside its limits.
FillSettings read_fill_settings(const SettingTexts& texts, const std::string& size_unit,
                                char decimal_separator);

}  // namespace fillmap::fill
