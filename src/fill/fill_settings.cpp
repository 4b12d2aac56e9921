// A measured fill's settings read from their texts.

#include "fill/fill_settings.h"

#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

#include "calibration/calibration.h"
#include "fill/fill_log.h"

namespace fillmap::fill {

namespace {

// The text of a setting that is given and not blank.
std::optional<std::string> setting(const SettingTexts& texts, const char* name) {
  const auto found = texts.find(name);
  if (found == texts.end() || without_blanks(found->second).empty()) return std::nullopt;
  return found->second;
}

// A text read as a number and written again in another unit; a text that is not a number as it
// is.
std::string converted_text(const std::string& text, const std::function<double(double)>& convert,
                           char decimal_separator) {
  try {
    // Twelve significant digits: the unit's factor leaves no noise in the last digits of what
    // was typed ("0.3" inches, not "0.30000000000000004").
    const double converted = convert(number_in(text, {}, decimal_separator, false));
    char digits[32];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), converted,
                                          std::chars_format::general, 12)
                                .ptr;
    double tidy = 0;
    std::from_chars(digits, end, tidy);
    return number_text(tidy, decimal_separator);
  } catch (const FillLogError&) {
    return text;
  }
}

std::string setting_name(const char* name) { return std::string("The setting \"") + name + '"'; }

void read_number_setting(const SettingTexts& texts, const char* name, char separator,
                         double& value) {
  if (const std::optional<std::string> text = setting(texts, name))
    value = number_in(*text, setting_name(name), separator, false);
}

// The words of a choice as a sentence lists them: "geometry or monotone".
template <typename Value, std::size_t count>
std::string words_listed(const std::array<Choice<Value>, count>& choices) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i)
    list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + choices[i].word;
  return list;
}

Corrections read_corrections(const SettingTexts& texts, char decimal_separator) {
  Corrections corrections;
  read_number_setting(texts, meter_factor_setting, decimal_separator, corrections.meter_factor);
  read_number_setting(texts, reference_temperature_setting, decimal_separator,
                      corrections.reference_temperature);
  read_number_setting(texts, shell_expansion_setting, decimal_separator,
                      corrections.shell_expansion);
  const std::optional<std::string> liquid = setting(texts, liquid_setting);
  if (!liquid) return corrections;
  if (without_blanks(*liquid) == water_word) {
    corrections.liquid = Liquid::water;
  } else if (without_blanks(*liquid) == no_liquid_word) {
    corrections.liquid = Liquid::none;
  } else {
    corrections.liquid = Liquid::coefficient;
    try {
      corrections.liquid_expansion =
          number_in(*liquid, setting_name(liquid_setting), decimal_separator, false);
    } catch (const FillLogError&) {
      throw refusal(setting_name(liquid_setting), *liquid,
                    std::string("must be ") + water_word + ", " + no_liquid_word +
                        " or an expansion per kelvin");
    }
  }
  return corrections;
}

FitSettings read_fit_settings(const SettingTexts& texts, const std::string& size_unit,
                              char decimal_separator) {
  FitSettings fit;
  if (const std::optional<std::string> mode = setting(texts, fit_setting)) {
    const auto chosen = choice_of_word(fit_mode_choices, without_blanks(*mode));
    if (!chosen)
      throw refusal(setting_name(fit_setting), *mode, "must be " + words_listed(fit_mode_choices));
    fit.mode = *chosen;
  }
  if (const std::optional<std::string> free = setting(texts, free_setting)) {
    std::istringstream words(*free);
    for (std::string word; std::getline(words, word, ',');) {
      const auto dimension = choice_of_word(dimension_choices, without_blanks(word));
      if (!dimension)
        throw refusal(setting_name(free_setting), *free,
                      "must name dimensions among " + words_listed(dimension_choices) +
                          ", separated by commas");
      fit.free.push_back(*dimension);
    }
  }
  fit.level_noise = default_level_noise(size_unit);
  read_number_setting(texts, level_noise_setting, decimal_separator, fit.level_noise);
  if (!(fit.level_noise > 0))
    throw refusal(setting_name(level_noise_setting), *setting(texts, level_noise_setting),
                  "must be greater than 0");
  const double largest = max_level_noise_metres / metres_per_size_unit(size_unit);
  if (fit.level_noise > largest) {
    const LevelUnit unit = level_unit(size_unit);
    const auto shown = [&](double noise) {
      return number_text(noise * unit.per_size_unit, decimal_separator, 1) + ' ' + unit.name;
    };
    throw FillLogError("The level noise of " + shown(fit.level_noise) + " is more than " +
                       shown(largest) + ", more than any level instrument's: is its unit right?");
  }
  return fit;
}

}  // namespace

LevelUnit level_unit(const std::string& size_unit) {
  return size_unit == size_units[1] ? LevelUnit{"in", 12} : LevelUnit{"mm", 1000};
}

std::string level_noise_shown(const std::string& setting, const std::string& size_unit,
                              char decimal_separator) {
  const double per_size_unit = level_unit(size_unit).per_size_unit;
  return converted_text(
      setting, [&](double noise) { return noise * per_size_unit; }, decimal_separator);
}

std::string level_noise_setting_text(const std::string& shown, const std::string& size_unit,
                                     char decimal_separator) {
  // Divided, so that a whole number of millimetres gives the nearest double to its metres.
  const double per_size_unit = level_unit(size_unit).per_size_unit;
  return converted_text(
      shown, [&](double noise) { return noise / per_size_unit; }, decimal_separator);
}

double default_level_noise(const std::string& size_unit) {
  return 0.005 / metres_per_size_unit(size_unit);
}

FillSettings read_fill_settings(const SettingTexts& texts, const std::string& size_unit,
                                char decimal_separator) {
  return {read_fit_settings(texts, size_unit, decimal_separator),
          read_corrections(texts, decimal_separator)};
}

}  // namespace fillmap::fill
