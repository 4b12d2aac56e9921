// The fitted table's uncertainty: the linear propagation agrees with drawing the inputs, and its
// k = 2 intervals cover the truth of simulated fills about 95 % of the time.

#include "fill/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "analysis/true_tank.h"
#include "fill/fitted_fill.h"
#include "fill/monte_carlo.h"
#include "synthetic_fill.h"

namespace fillmap::fill {
namespace {

using enum ParameterField;

// A tank to simulate fills of: as typed, with its ends, the true diameter's factor over the
// typed one, and the instrument's signals at 10 % and 90 % of its height.
struct SimulatedTank {
  const char* name;
  int shape;
  std::map<ParameterField, std::string> fields;
  std::optional<Ends> ends;
};

Calculation calculated(const SimulatedTank& tank) {
  TankTexts typed;
  typed.shape = tank.shape;
  for (const auto& [field, text] : tank.fields) typed.fields[field] = text;
  const double height = exact::table_height(analysis::true_tank(calculate(typed), tank.ends).shape);
  typed.fields[min_signal] = number_text(0.1 * height, '.', 3);
  typed.fields[max_signal] = number_text(0.9 * height, '.', 3);
  return calculate(typed);
}

// The truth of one simulated fill and its log: 25 batches from a heel (2 % unless given) to 95 %
// of the true tank, metered at 12 degrees C into a tank that warms from 14 to 20, every input drawn
// from the distributions the settings state (their defaults, the level's 3 mm).
struct SimulatedFill {
  FillLog log;
  testing::TrueFill truth;
};

constexpr double level_noise = 0.003;
constexpr double true_diameter_factor = 1.005;

SimulatedFill simulated_fill(const analysis::TrueTank& nominal, std::mt19937_64& generator,
                             double heel = 0.02) {
  const UncertaintyInputs u;
  std::normal_distribution<double> normal;
  exact::Tank shape = nominal.shape;
  shape.diameter *= true_diameter_factor;
  const double full = exact::full_volume(shape) * nominal.unit_factor;
  SimulatedFill fill{{{"level", "added", "temperature", "tank_temperature"}, {}, false},
                     testing::true_fill(shape, nominal.unit_factor, 0.04, heel * full)};
  const double meter_factor = 1 + u.meter_factor_pct / 100 * normal(generator);
  const double meter_temperature_error = u.meter_temperature * normal(generator);
  const double tank_temperature_error = u.tank_temperature * normal(generator);
  const double shell = 12e-6 + u.shell_expansion * normal(generator);
  const auto reference = [](double celsius) { return water_density(15) / water_density(celsius); };
  constexpr int batches = 25;
  const double metered = (0.95 - heel) * full / batches;
  double mass = fill.truth.heel;  // as its volume at 15 degrees C
  for (int k = 0; k < batches; ++k) {
    const double tank_temperature = 14 + 6.0 * k / (batches - 1);
    mass += metered * meter_factor * (1 + u.meter_pct / 100 * normal(generator)) / reference(12);
    const double content =
        mass * reference(tank_temperature) / (1 + 3 * shell * (tank_temperature - 15));
    const double level = testing::true_height(fill.truth, content) - fill.truth.level_offset +
                         level_noise * normal(generator);
    fill.log.rows.push_back({number_text(level, '.'), number_text(metered, '.'),
                             number_text(12 + meter_temperature_error, '.'),
                             number_text(tank_temperature + tank_temperature_error, '.')});
  }
  return fill;
}

FittedFill fitted(const SimulatedFill& fill, const Calculation& nominal,
                  const std::optional<Ends>& ends, SettingTexts settings = {}) {
  settings.insert({{"free", "diameter"}, {"level_noise", number_text(level_noise, '.')}});
  FittedFill fitted = fit_measured_fill(fill.log, settings, nominal, ends, '.');
  fitted.table = table_of_fit(nominal, fitted.fit, Spacing::even);
  return fitted;
}

const SimulatedTank sphere{"sphere", shape_spherical, {{diameter, "3"}}, std::nullopt};
const SimulatedTank inclined{"inclined, hemispherical ends",
                             shape_hemispherical_ends,
                             {{diameter, "2"}, {length_cyl, "6"}, {angle, "10"}},
                             std::nullopt};
const SimulatedTank din_ends{"horizontal, DIN 28011 ends",
                             shape_shallow_ends,
                             {{diameter, "2.5"}, {length_cyl, "5"}, {angle, "0"}},
                             Ends{1, 0.1}};

// The two methods agree within largest_agreement of U, the GUM's level is the level noise
// where the residuals are no larger, and the budget's shares add up to the whole.
TEST(FillUncertainty, TheGumAgreesWithDrawingTheInputs) {
  std::mt19937_64 generator(7);
  const Calculation nominal = calculated(sphere);
  const SimulatedFill fill = simulated_fill(analysis::true_tank(nominal, std::nullopt), generator);
  const FittedFill fit = fitted(fill, nominal, std::nullopt);
  const auto gum = uncertainty_of(nominal, std::nullopt, fit, UncertaintyMethod::gum, 0, '.');
  ASSERT_TRUE(gum);
  EXPECT_LE(gum->disagreement, largest_agreement);
  EXPECT_EQ(gum->trials, check_trials);
  EXPECT_EQ(gum->rows.size(), fit.table.table.rows.size());
  double shares = 0;
  for (const BudgetLine& line : gum->budget) shares += line.share_pct;
  EXPECT_NEAR(shares, 100, 1e-9);
  EXPECT_EQ(gum->budget.front().input, FillSetting::level_noise);
  EXPECT_GE(gum->level, level_noise);

  const auto drawn =
      uncertainty_of(nominal, std::nullopt, fit, UncertaintyMethod::monte_carlo, 2000, '.');
  EXPECT_EQ(drawn->method, UncertaintyMethod::monte_carlo);
  EXPECT_LE(drawn->disagreement, largest_agreement);
  // The monotone fit has no parameters to be uncertain of.
  FittedFill monotone =
      fit_measured_fill(fill.log, {{"fit", "monotone"}}, nominal, std::nullopt, '.');
  EXPECT_FALSE(uncertainty_of(nominal, std::nullopt, monotone, UncertaintyMethod::gum, 0, '.'));
}

// Two fills of the inclined tank logged as batches, the second from a heel of 5 % and counted
// from its own start: each reading's heel is its run's, and the uncertainty of a fit of two heels
// is as sound as that of one.
TEST(FillUncertainty, OfAFitOfAHeelForEachRunAgreesWithDrawingTheInputs) {
  std::mt19937_64 generator(11);
  const Calculation nominal = calculated(inclined);
  const analysis::TrueTank tank = analysis::true_tank(nominal, std::nullopt);
  SimulatedFill fill = simulated_fill(tank, generator);
  const SimulatedFill second = simulated_fill(tank, generator, 0.05);
  fill.log.columns.push_back("run");
  for (auto& row : fill.log.rows) row.push_back("first");
  for (auto row : second.log.rows) {
    row.push_back("second");
    fill.log.rows.push_back(row);
  }
  const FittedFill fit = fitted(fill, nominal, std::nullopt, {{"runs", "own-heel"}});
  ASSERT_EQ(fit.fit.parameters.size(), 4u);
  EXPECT_EQ(fit.fit.parameters[2].name, "heel_2");
  const auto gum = uncertainty_of(nominal, std::nullopt, fit, UncertaintyMethod::gum, 0, '.');
  ASSERT_TRUE(gum);
  EXPECT_LE(gum->disagreement, largest_agreement);
  for (const double u : gum->parameters) {
    EXPECT_TRUE(std::isfinite(u));
    EXPECT_GT(u, 0);
  }
  const double heels[] = {fill.truth.heel, second.truth.heel};
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_LT(std::abs(fit.fit.parameters[1 + k].fitted - heels[k]), gum->parameters[1 + k]);
  EXPECT_TRUE(std::isfinite(gum->largest_pct));
}

// For each tank, 1,000 simulated fills from a known truth: the k = 2 intervals of the fitted
// parameters, of the table's Outputs and of its volumes (ZERO, SPAN and the rows) cover the truth
// in 93 % to 97 % of the cases.
TEST(FillUncertainty, CoversTheTruthOfSimulatedFills) {
  for (const SimulatedTank& simulated : {sphere, inclined, din_ends}) {
    SCOPED_TRACE(simulated.name);
    const Calculation nominal = calculated(simulated);
    const analysis::TrueTank tank = analysis::true_tank(nominal, simulated.ends);
    std::mt19937_64 generator(20261213);
    struct Tally {
      int covered = 0, all = 0;
      void count(double error, double u) {
        ++all;
        covered += std::abs(error) <= u;
      }
      double fraction() const { return double(covered) / all; }
    } parameters, outputs, volumes;
    for (int trial = 0; trial < 1000; ++trial) {
      const SimulatedFill fill = simulated_fill(tank, generator);
      const FittedFill fit = fitted(fill, nominal, simulated.ends);
      const analysis::VolumeCurve curve = curve_of_fit(nominal, fit.fit);
      const TableUncertainty u =
          table_uncertainty(fit.corrected, fit.fit, level_noise, curve, fit.table, {});
      const double truths[] = {fill.truth.level_offset, fill.truth.heel,
                               tank.shape.diameter * true_diameter_factor};
      for (std::size_t j = 0; j < 3; ++j)
        parameters.count(fit.fit.parameters[j].fitted - truths[j], u.parameters[j]);
      const auto true_volume = [&](double level) {
        return fill.truth.volume_below(level + fill.truth.level_offset);
      };
      const double zero = curve.volume(curve.h1), true_zero = true_volume(curve.h1);
      const double span = curve.volume(curve.h2) - zero;
      const double true_span = true_volume(curve.h2) - true_zero;
      volumes.count(zero - true_zero, u.zero);
      volumes.count(span - true_span, u.span);
      for (std::size_t k = 1; k + 1 < fit.table.table.rows.size(); ++k) {
        const double level = curve.h1 + (curve.h2 - curve.h1) * fit.table.table.rows[k].input;
        const double volume = curve.volume(level), true_at = true_volume(level);
        volumes.count(volume - true_at, u.rows[k].volume);
        outputs.count((volume - zero) / span - (true_at - true_zero) / true_span, u.rows[k].output);
      }
    }
    for (const auto& [what, tally] :
         {std::pair{"parameters", parameters}, {"outputs", outputs}, {"volumes", volumes}}) {
      SCOPED_TRACE(what);
      EXPECT_GE(tally.fraction(), 0.93);
      EXPECT_LE(tally.fraction(), 0.97);
    }
  }
}

}  // namespace
}  // namespace fillmap::fill
