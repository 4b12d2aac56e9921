// A measured fill's settings read from their texts.

#include "fill/fill_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "complaint.h"
#include "fill/fill_log.h"

namespace fillmap::fill {
namespace {

Corrections corrections_of(const SettingTexts& texts, char separator) {
  // Reads with "meters" as the size unit and keeps only the corrections part of the result.
  return read_fill_settings(texts, "meters", separator).corrections;
}

TEST(CorrectionSettings, ReadTheirTextsWithDefaultsForTheMissing) {
  // A blank meter_factor counts as missing and gives the default of 1; "fit" plays no part in the
  // corrections.
  const Corrections defaults = corrections_of({{"fit", "geometry"}, {"meter_factor", " "}}, '.');
  EXPECT_EQ(defaults.meter_factor, 1);
  EXPECT_EQ(defaults.liquid, Liquid::water);
  EXPECT_EQ(defaults.reference_temperature, 15);
  EXPECT_EQ(defaults.shell_expansion, 12e-6);

  // With ',' as separator, "1,002" is read as 1.002; a number given for liquid selects
  // Liquid::coefficient and is kept in liquid_expansion.
  const Corrections given = corrections_of({{"meter_factor", "1,002"},
                                            {"liquid", "0.00021"},
                                            {"reference_temperature", "20"},
                                            {"shell_expansion", "1.7e-5"}},
                                           ',');
  EXPECT_EQ(given.meter_factor, 1.002);
  EXPECT_EQ(given.liquid, Liquid::coefficient);
  EXPECT_EQ(given.liquid_expansion, 0.00021);
  EXPECT_EQ(given.reference_temperature, 20);
  EXPECT_EQ(given.shell_expansion, 1.7e-5);
  // Blanks around the words are ignored.
  EXPECT_EQ(corrections_of({{"liquid", " none"}}, '.').liquid, Liquid::none);
  EXPECT_EQ(corrections_of({{"liquid", "water "}}, '.').liquid, Liquid::water);
  // Runs are automatic unless set; the word for this is "auto", as the refusal below shows.
  EXPECT_EQ(defaults.runs, Runs::automatic);
  EXPECT_EQ(corrections_of({{"runs", " own-heel"}}, '.').runs, Runs::own_heel);
  EXPECT_EQ(corrections_of({{"runs", "share-heel"}}, '.').runs, Runs::share_heel);

  struct Case {
    std::map<std::string, std::string> settings;
    const char* problem;
  };
  // With '.' as separator, the same "1,002" that was read above is refused; 1e20 is over the size
  // bound that numbers in the log also have.
  const Case cases[] = {
      {{{"meter_factor", "1,002"}}, "The setting \"meter_factor\": \"1,002\" is not a number."},
      {{{"shell_expansion", "1e20"}}, "The setting \"shell_expansion\": \"1e20\" is too large."},
      {{{"liquid", "oil"}},
       "The setting \"liquid\": \"oil\" must be water, none or an expansion per kelvin."},
      {{{"runs", "own"}}, "The setting \"runs\": \"own\" must be auto, share-heel or own-heel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(testing::complaint<FillLogError>([&] { corrections_of(c.settings, '.'); }),
              c.problem);
  }
}

TEST(FitSettingTexts, ReadTheirTextsWithDefaultsForTheMissing) {
  // The default level noise is 0.005 in size units: 5 mm in meters, and the same length, 0.005 /
  // 0.3048 ≈ 0.0164, in feet.
  const FitSettings defaults = read_fill_settings({{"meter_factor", "1"}}, "meters", '.').fit;
  EXPECT_EQ(defaults.mode, FitMode::geometry);
  EXPECT_TRUE(defaults.free.empty());
  EXPECT_EQ(defaults.level_noise, 0.005);
  EXPECT_NEAR(read_fill_settings({}, "feet", '.').fit.level_noise, 0.005 / 0.3048, 1e-9);

  // Free dimensions are listed with commas and any blanks, and their order is kept; level_noise
  // follows the ',' separator.
  const FitSettings given =
      read_fill_settings(
          {{"fit", " monotone"}, {"free", "diameter, angle"}, {"level_noise", "0,008"}}, "meters",
          ',')
          .fit;
  EXPECT_EQ(given.mode, FitMode::monotone);
  EXPECT_EQ(given.free, (std::vector{Dimension::diameter, Dimension::angle}));
  EXPECT_EQ(given.level_noise, 0.008);

  struct Case {
    SettingTexts settings;
    const char* problem;
  };
  // An empty name between two commas is refused. Level noise is reported in millimetres: -0.005 m
  // is -5 mm and 5 m is 5000.0 mm, above the 100.0 mm limit.
  const Case cases[] = {
      {{{"fit", "spline"}},
       "The setting \"fit\": \"spline\" must be geometry, monotone or smooth."},
      {{{"free", "diameter,,length"}},
       "The setting \"free\": \"diameter,,length\" must name dimensions among diameter, length, "
       "angle or cone, separated by commas."},
      {{{"level_noise", "0"}}, "The level noise of 0 mm must be greater than 0."},
      {{{"level_noise", "-0.005"}}, "The level noise of -5 mm must be greater than 0."},
      {{{"level_noise", "5"}},
       "The level noise of 5000.0 mm is more than 100.0 mm, more than any level instrument's: is "
       "its unit right?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(
        testing::complaint<FillLogError>([&] { read_fill_settings(c.settings, "meters", '.'); }),
        c.problem);
  }
}

// What the page and the help show for a setting not typed is what the fit takes without it.
TEST(FillSettingStarts, AreWhatAMissingSettingGives) {
  // With nothing typed, every setting takes its default.
  const FillSettings missing = read_fill_settings({}, "meters", '.');
  // Typing each setting's start text must change nothing compared with leaving it out.
  for (const SettingDescription& setting : setting_descriptions) {
    SCOPED_TRACE(setting.key);
    std::string start = start_text(setting, "meters", '.');
    // For the level noise, start_text is in the shown unit, so it is first converted back to size
    // units, for example "5" mm to "0.005" m.
    if (setting.unit == SettingUnit::level) start = level_noise_setting_text(start, "meters", '.');
    const FillSettings typed = read_fill_settings({{setting.key, start}}, "meters", '.');
    EXPECT_EQ(typed.fit.mode, missing.fit.mode);
    EXPECT_EQ(typed.fit.free, missing.fit.free);
    EXPECT_EQ(typed.fit.level_noise, missing.fit.level_noise);
    EXPECT_EQ(typed.corrections.meter_factor, missing.corrections.meter_factor);
    EXPECT_EQ(typed.corrections.liquid, missing.corrections.liquid);
    EXPECT_EQ(typed.corrections.reference_temperature, missing.corrections.reference_temperature);
    EXPECT_EQ(typed.corrections.shell_expansion, missing.corrections.shell_expansion);
    EXPECT_EQ(typed.corrections.runs, missing.corrections.runs);
    // Settings whose start is a word have no numeric range to check.
    if (!setting.start_word) {
      EXPECT_GE(setting.start_value, setting.low);
      EXPECT_LE(setting.start_value, setting.high);
    }
  }
  // In feet, 0.005 m is shown in inches: 0.005 / 0.0254 = 0.19685, printed as "0.197".
  EXPECT_EQ(start_text(setting_description(FillSetting::level_noise), "feet", '.'), "0.197");
}

// The window shows the level noise in millimetres (inches for feet) and keeps it in size units.
TEST(LevelNoiseTexts, GoBetweenTheLevelUnitAndTheSizeUnitExactly) {
  // 4 mm is 0.004 m; the reverse call gives "4" back.
  EXPECT_EQ(level_noise_setting_text("4", "meters", '.'), "0.004");
  EXPECT_EQ(level_noise_shown("0.004", "meters", '.'), "4");
  // The decimal comma is kept both in what is read and in what is written.
  EXPECT_EQ(level_noise_setting_text("2,5", "meters", ','), "0,0025");
  // 0.025 ft × 12 = 0.3 in, and back again.
  EXPECT_EQ(level_noise_shown("0.025", "feet", '.'), "0.3");
  EXPECT_EQ(level_noise_setting_text("0.3", "feet", '.'), "0.025");
  // Text that is not a number passes through unchanged, so reading it later reports it as typed.
  EXPECT_EQ(level_noise_setting_text("abc", "meters", '.'), "abc");
  // 4 inches is within 100 mm; 5 inches is not.
  EXPECT_NO_THROW(read_fill_settings(
      {{"level_noise", level_noise_setting_text("3.9", "feet", '.')}}, "feet", '.'));
  // 0.4 ft is 4.8 in; the 100 mm limit is shown as 3.9 in (100 / 25.4 ≈ 3.94), which is why 3.9 in
  // was accepted above.
  EXPECT_EQ(testing::complaint<FillLogError>([] {
              read_fill_settings({{"level_noise", "0.4"}}, "feet", '.');
            }),
            "The level noise of 4.8 in is more than 3.9 in, more than any level instrument's: is "
            "its unit right?");
}

}  // namespace
}  // namespace fillmap::fill
