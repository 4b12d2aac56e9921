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
std::optional<std::string> setting(const SettingTexts& texts, FillSetting name) {
  // Missing and blank count alike, so an emptied field falls back to its default; the text
  // returned keeps its blanks, for the reader and for error messages.
  const auto found = texts.find(setting_key(name));
  if (found == texts.end() || without_blanks(found->second).empty()) return std::nullopt;
  return found->second;
}

// `value` rounded to `digits` significant digits and written as a number is typed.
std::string tidy_text(double value, int digits, char decimal_separator) {
  char buffer[32];
  // Writing `value` with `digits` significant digits and reading it back drops binary noise:
  // 0.30000000000000004 at 12 digits reads back as 0.3.
  const char* const end =
      std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::general, digits)
          .ptr;
  double tidy = 0;
  std::from_chars(buffer, end, tidy);
  return number_text(tidy, decimal_separator);
}

// A text read as a number and written again in another unit; a text that is not a number as it
// is.
std::string converted_text(const std::string& text, const std::function<double(double)>& convert,
                           char decimal_separator) {
  // number_in throws FillLogError for a text that is not a number; that text is then returned
  // unchanged, so that the settings reader refuses it later under the setting's name.
  try {
    // Twelve significant digits: the unit's factor leaves no noise in the last digits of what
    // was typed ("0.3" inches, not "0.30000000000000004").
    return tidy_text(convert(number_in(text, {}, decimal_separator, false)), 12, decimal_separator);
  } catch (const FillLogError&) {
    return text;
  }
}

std::string setting_name(FillSetting name) {
  // Every refusal below opens with this phrase, the setting's key in quotes.
  return std::string("The setting \"") + setting_key(name) + '"';
}

void read_number_setting(const SettingTexts& texts, FillSetting name, char separator,
                         double& value) {
  // A blank or missing setting leaves `value` at whatever default the caller put there; a text
  // that is not a number throws from number_in, naming the setting.
  if (const std::optional<std::string> text = setting(texts, name))
    value = number_in(*text, setting_name(name), separator, false);
}

// The words of a choice as a sentence lists them: "geometry, monotone or smooth".
template <typename Value, std::size_t count>
std::string words_listed(const std::array<Choice<Value>, count>& choices) {
  std::string list;
  // With two words only " or " is used ("a or b"), and a single word stands alone.
  for (std::size_t i = 0; i < count; ++i)
    list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + choices[i].word;
  return list;
}

// A setting of words: the choice its word names, if it is given.
template <typename Value, std::size_t count>
void read_word_setting(const SettingTexts& texts, FillSetting name,
                       const std::array<Choice<Value>, count>& choices, Value& value) {
  const std::optional<std::string> text = setting(texts, name);
  if (!text) return;
  // The word is matched in its without_blanks form, while the refusal quotes the text as it was
  // typed.
  const auto chosen = choice_of_word(choices, without_blanks(*text));
  if (!chosen) throw refusal(setting_name(name), *text, "must be " + words_listed(choices));
  value = *chosen;
}

// Runs, meter factor, reference temperature and shell expansion each keep their Corrections
// default unless typed; a liquid left blank keeps the default liquid as well.
Corrections read_corrections(const SettingTexts& texts, char decimal_separator) {
  Corrections corrections;
  read_word_setting(texts, FillSetting::runs, runs_choices, corrections.runs);
  read_number_setting(texts, FillSetting::meter_factor, decimal_separator,
                      corrections.meter_factor);
  read_number_setting(texts, FillSetting::reference_temperature, decimal_separator,
                      corrections.reference_temperature);
  read_number_setting(texts, FillSetting::shell_expansion, decimal_separator,
                      corrections.shell_expansion);
  const std::optional<std::string> liquid = setting(texts, FillSetting::liquid);
  if (!liquid) return corrections;
  // The two words are checked first, and only a text that is neither is read as a cubic expansion
  // coefficient.
  if (without_blanks(*liquid) == water_word) {
    corrections.liquid = Liquid::water;
  } else if (without_blanks(*liquid) == no_liquid_word) {
    corrections.liquid = Liquid::none;
  } else {
    corrections.liquid = Liquid::coefficient;
    try {
      corrections.liquid_expansion =
          number_in(*liquid, setting_name(FillSetting::liquid), decimal_separator, false);
    } catch (const FillLogError&) {
      throw refusal(setting_name(FillSetting::liquid), *liquid,
                    std::string("must be ") + water_word + ", " + no_liquid_word +
                        " or an expansion per kelvin");
    }
  }
  return corrections;
}

FitSettings read_fit_settings(const SettingTexts& texts, const std::string& size_unit,
                              char decimal_separator) {
  FitSettings fit;
  read_word_setting(texts, FillSetting::fit, fit_mode_choices, fit.mode);
  // The text is split at commas, and each piece must name a dimension; a dimension named twice is
  // pushed twice.
  if (const std::optional<std::string> free = setting(texts, FillSetting::free)) {
    std::istringstream words(*free);
    for (std::string word; std::getline(words, word, ',');) {
      const auto dimension = choice_of_word(dimension_choices, without_blanks(word));
      if (!dimension)
        throw refusal(setting_name(FillSetting::free), *free,
                      "must name dimensions among " + words_listed(dimension_choices) +
                          ", separated by commas");
      fit.free.push_back(*dimension);
    }
  }
  // The default is set in the tank's size unit first, because FitSettings' own default is in
  // metres; a typed level noise then overrides it.
  fit.level_noise = default_level_noise(size_unit);
  read_number_setting(texts, FillSetting::level_noise, decimal_separator, fit.level_noise);
  // Told in the level unit, the page's, whatever unit the setting was typed in.
  const LevelUnit unit = level_unit(size_unit);
  const SettingDescription& limits = setting_description(FillSetting::level_noise);
  // The negated comparison refuses a NaN as well as a number at or below the low limit; the
  // message shows the typed text in the level unit.
  if (!(fit.level_noise > limits.low))
    throw FillLogError(
        "The level noise of " +
        level_noise_shown(*setting(texts, FillSetting::level_noise), size_unit, decimal_separator) +
        ' ' + unit.name + " must be greater than 0.");
  // limits.high is in metres; dividing by the size unit's length in metres gives it in size units,
  // so for a unit of 0.3048 m a limit of 1 m becomes about 3.28.
  const double largest = limits.high / metres_per_size_unit(size_unit);
  if (fit.level_noise > largest) {
    const auto shown = [&](double noise) {
      return number_text(noise * unit.per_size_unit, decimal_separator, 1) + ' ' + unit.name;
    };
    throw FillLogError("The level noise of " + shown(fit.level_noise) + " is more than " +
                       shown(largest) + ", more than any level instrument's: is its unit right?");
  }
  return fit;
}

// An uncertainty, which must lie within its setting's limits.
void read_uncertainty(const SettingTexts& texts, FillSetting name, char separator, double& value) {
  read_number_setting(texts, name, separator, value);
  const SettingDescription& limits = setting_description(name);
  // Both bounds are inclusive here, unlike the level noise's lower bound, which is refused when
  // equal.
  if (value >= limits.low && value <= limits.high) return;
  // unit_text uses the size unit only for SettingUnit::level, so size_units[0] matters only where
  // a limit is in the level unit.
  const std::string unit = unit_text(limits.unit, size_units[0]);
  throw refusal(setting_name(name), *setting(texts, name),
                "must lie between " + number_text(limits.low, separator) + " and " +
                    number_text(limits.high, separator) + (unit.empty() ? "" : " " + unit));
}

UncertaintyInputs read_uncertainty_inputs(const SettingTexts& texts, char separator) {
  UncertaintyInputs inputs;
  // Each setting is paired with a pointer to the member it fills, so one loop reads all five in
  // this order; the first one outside its limits throws and stops the rest.
  for (const auto& [name, value] :
       {std::pair{FillSetting::meter_uncertainty, &UncertaintyInputs::meter_pct},
        std::pair{FillSetting::meter_factor_uncertainty, &UncertaintyInputs::meter_factor_pct},
        std::pair{FillSetting::meter_temperature_uncertainty,
                  &UncertaintyInputs::meter_temperature},
        std::pair{FillSetting::tank_temperature_uncertainty, &UncertaintyInputs::tank_temperature},
        std::pair{FillSetting::shell_expansion_uncertainty, &UncertaintyInputs::shell_expansion}})
    read_uncertainty(texts, name, separator, inputs.*value);
  return inputs;
}

}  // namespace

LevelUnit level_unit(const std::string& size_unit) {
  // Only the second size unit gives inches, at 12 per size unit; every other size unit gives
  // millimetres, at 1000 per size unit.
  return size_unit == size_units[1] ? LevelUnit{"in", 12} : LevelUnit{"mm", 1000};
}

std::string level_noise_shown(const std::string& setting, const std::string& size_unit,
                              char decimal_separator) {
  // A setting of 0.005 in a tank that is not in feet shows as 5 (mm); a text that is not a number
  // passes through unchanged.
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
  // The description's start value is in metres, so it is divided by the size unit's length in
  // metres.
  return setting_description(FillSetting::level_noise).start_value /
         metres_per_size_unit(size_unit);
}

std::string unit_text(SettingUnit unit, const std::string& size_unit) {
  switch (unit) {
    case SettingUnit::none:
      return {};
    case SettingUnit::level:
      return level_unit(size_unit).name;
    case SettingUnit::celsius:
      return "\u00b0C";
    case SettingUnit::per_kelvin:
      return "per K";
    case SettingUnit::percent:
      return "%";
    case SettingUnit::kelvin:
      return "K";
  }
  // Reached only for a value of the enum that no case above names.
  return {};
}

std::string start_text(const SettingDescription& setting, const std::string& size_unit,
                       char decimal_separator) {
  // A setting whose default is a word shows that word; one without such a word shows its number.
  if (setting.start_word) return setting.start_word;
  if (setting.unit != SettingUnit::level)
    return number_text(setting.start_value, decimal_separator);
  // Three digits of the level unit: 5 mm, or 0.197 in for the same noise in a tank in feet.
  const double shown =
      setting.start_value / metres_per_size_unit(size_unit) * level_unit(size_unit).per_size_unit;
  return tidy_text(shown, 3, decimal_separator);
}

FillSettings read_fill_settings(const SettingTexts& texts, const std::string& size_unit,
                                char decimal_separator) {
  return {read_fit_settings(texts, size_unit, decimal_separator),
          read_corrections(texts, decimal_separator),
          read_uncertainty_inputs(texts, decimal_separator)};
}

}  // namespace fillmap::fill
