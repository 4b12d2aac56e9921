// The fit in words: each parameter under its label and the unit of the tank as typed, the
// instrument's zero told in the residuals' level unit.

#include "fill/fit_texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace fillmap::fill {
namespace {

// Builds TankTexts with only the size and volume units set, so the two cases differ in nothing but
// the units their labels quote.
TankTexts measured_in(const char* size, const char* volume) {
  TankTexts typed;
  typed.size = size;
  typed.volume = volume;
  return typed;
}

TEST(FitTexts, NamesEachParameterWithItsUnit) {
  Fit fit;
  // Each entry runs name, nominal, fitted, standard error: the level offset's 0.037 meters reads
  // 37.0 mm with error 0.98, and the length's NaN standard error shows as a dash.
  fit.parameters = {{"level_offset", 0, 0.037, 0.00098},
                    {"heel", 0, 404.14, 16},
                    {"heel_2", 0, 1010.5, 21},
                    {"diameter", 2, 2.02, 0.00057},
                    {"length", 6, 6.1, std::numeric_limits<double>::quiet_NaN()},
                    {"angle", 0, 1.5, 0.25},
                    {"cone", 1, 0.9, 0.012}};
  // The title row leads each expected table, ahead of one row for each of the seven parameters, in
  // the fit's order.
  const TextRow titles = {"Parameter", "Nominal", "Fitted", "Standard error"};
  const struct {
    const char* name;
    TankTexts typed;
    std::vector<TextRow> parameters;
  } cases[] = {
      {"meters and liters",
       measured_in("meters", "liters"),
       {titles,
        {"Instrument's zero above bottom (mm)", "0.0", "37.0", "0.98"},
        {"Liquid before the first batch (liters)", "0.000", "404.140", "16"},
        {"Liquid before run 2's first batch (liters)", "0.000", "1010.500", "21"},
        {"Diameter (meters)", "2.000", "2.020", "0.00057"},
        {"Length of cylinder (meters)", "6.000", "6.100", "-"},
        {"Angle of inclination (degrees)", "0.000", "1.500", "0.25"},
        {"Length of cone (meters)", "1.000", "0.900", "0.012"}}},
      // The offset in inches where the tank is in feet: 0.037 ft is 0.444 in.
      {"feet and US gallons",
       measured_in("feet", "US gal"),
       {titles,
        {"Instrument's zero above bottom (in)", "0.0", "0.4", "0.012"},
        {"Liquid before the first batch (US gal)", "0.000", "404.140", "16"},
        {"Liquid before run 2's first batch (US gal)", "0.000", "1010.500", "21"},
        {"Diameter (feet)", "2.000", "2.020", "0.00057"},
        {"Length of cylinder (feet)", "6.000", "6.100", "-"},
        {"Angle of inclination (degrees)", "0.000", "1.500", "0.25"},
        {"Length of cone (feet)", "1.000", "0.900", "0.012"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the parameter rows are compared, and the other arguments are default-constructed, so
    // those rows follow from the fit and the typed units alone.
    EXPECT_EQ(fit_texts({}, fit, {}, c.typed).parameters, c.parameters);
  }
}

}  // namespace
}  // namespace fillmap::fill
