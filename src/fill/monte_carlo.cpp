// The Monte Carlo propagation of a measured fill's inputs through the whole fit.

#include "fill/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "analysis/true_tank.h"
#include "fill/fit_sensitivity.h"

namespace fillmap::fill {

namespace {

// The values of one table a draw gives: ZERO, SPAN, each row's Output and Volume, the Outputs
// between rows, and the fitted parameters.
struct Values {
  std::vector<double> all;
  bool failed = false;
};

// One draw of the inputs, from the generator of trial `trial`.
InputErrors draw(std::size_t rows, const UncertaintyInputs& inputs, double level,
                 std::uint64_t seed, int trial) {
  std::mt19937_64 generator(seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(trial + 1)));
  std::normal_distribution<double> normal;
  InputErrors errors;
  for (std::size_t i = 0; i < rows; ++i) {
    errors.levels.push_back(level * normal(generator));
    errors.batches.push_back(inputs.meter_pct / 100 * normal(generator));
  }
  errors.meter_factor = inputs.meter_factor_pct / 100 * normal(generator);
  errors.meter_temperature = inputs.meter_temperature * normal(generator);
  errors.tank_temperature = inputs.tank_temperature * normal(generator);
  errors.shell_expansion = inputs.shell_expansion * normal(generator);
  return errors;
}

}  // namespace

TableUncertainty monte_carlo_uncertainty(const Calculation& nominal,
                                         const std::optional<Ends>& ends, const FittedFill& fitted,
                                         const TableUncertainty& gum, int trials,
                                         std::uint64_t seed, char decimal_separator) {
  const FillLog& log = fitted.log;
  const FillSettings& settings = fitted.settings;
  const analysis::TrueTank tank = analysis::true_tank(nominal, ends);
  const analysis::VolumeCurve curve = curve_of_fit(nominal, fitted.fit);
  // The instrument's levels stay as programmed: its h1, h2 and each row's level.
  std::vector<double> levels;
  for (const TableRow& row : fitted.table.table.rows)
    levels.push_back(curve.h1 + (curve.h2 - curve.h1) * row.input);
  const std::size_t rows = levels.size(), parameters = fitted.fit.parameters.size();
  const std::vector<double> start =
      fitted.fit.sensitivity ? fitted.fit.sensitivity->unknowns : std::vector<double>();
  // ZERO, SPAN, the rows' Outputs and Volumes, the middles' Outputs, the parameters.
  const std::size_t count = 2 + 2 * rows + (rows ? rows - 1 : 0) + parameters;

  const LoggedNumbers numbers = logged_numbers(log, settings.corrections, decimal_separator);
  std::vector<Values> draws(static_cast<std::size_t>(trials));
  const auto run = [&](int first, int step) {
    for (int trial = first; trial < trials; trial += step) {
      Values& values = draws[static_cast<std::size_t>(trial)];
      try {
        const CorrectedLog drawn =
            corrected(numbers, settings.corrections, decimal_separator,
                      draw(log.rows.size(), settings.uncertainty, gum.level, seed, trial));
        const Fit fit = fit_fill(tank, drawn.readings, settings.fit, start);
        const double zero = fit.volume_at(curve.h1), span = fit.volume_at(curve.h2) - zero;
        values.all = {zero, span};
        std::vector<double> outputs;
        for (const double level : levels) {
          const double volume = fit.volume_at(level);
          outputs.push_back((volume - zero) / span);
          values.all.push_back(outputs.back());
          values.all.push_back(volume);
        }
        for (std::size_t k = 0; k + 1 < rows; ++k)
          values.all.push_back((outputs[k] + outputs[k + 1]) / 2);
        for (const Parameter& parameter : fit.parameters) values.all.push_back(parameter.fitted);
        values.failed = values.all.size() != count;
      } catch (const std::exception&) {
        values.failed = true;
      }
    }
  };
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  {
    std::vector<std::jthread> workers;
    for (int core = 1; core < cores; ++core) workers.emplace_back(run, core, cores);
    run(0, cores);
  }

  // Each value's standard deviation over the draws that gave one, in the trials' order.
  std::vector<double> sums(count, 0), squares(count, 0);
  double kept = 0;
  for (const Values& values : draws) {
    if (values.failed) continue;
    ++kept;
    for (std::size_t v = 0; v < count; ++v) sums[v] += values.all[v];
  }
  for (const Values& values : draws) {
    if (values.failed) continue;
    for (std::size_t v = 0; v < count; ++v) {
      const double off = values.all[v] - sums[v] / kept;
      squares[v] += off * off;
    }
  }
  const auto expanded = [&](std::size_t v) {
    return kept > 1 ? coverage_factor * std::sqrt(squares[v] / (kept - 1))
                    : std::numeric_limits<double>::quiet_NaN();
  };
  TableUncertainty result = gum;
  result.method = UncertaintyMethod::monte_carlo;
  result.trials = trials;
  result.zero = expanded(0);
  result.span = expanded(1);
  const double span = fitted.fit.volume_at(curve.h2) - fitted.fit.volume_at(curve.h1);
  double largest = 0;
  for (std::size_t k = 0; k < rows; ++k) {
    const double volume = expanded(3 + 2 * k);
    result.rows[k] = {expanded(2 + 2 * k), volume, volume / span * 100};
    largest = std::max(largest, result.rows[k].output);
  }
  for (std::size_t k = 0; k + 1 < rows; ++k)
    largest = std::max(largest, expanded(2 + 2 * rows + k));
  result.largest_pct = largest * 100;
  for (std::size_t j = 0; j < parameters; ++j)
    result.parameters[j] = expanded(count - parameters + j);
  return result;
}

double largest_disagreement(const TableUncertainty& a, const TableUncertainty& b) {
  // Against the table's largest U of the value's kind: where the curve runs flat (ZERO at an
  // empty tank's bottom) the linear propagation misses a U that is tiny beside the table's.
  double largest_output = 0, largest_volume = std::max({a.zero, a.span, b.zero, b.span});
  for (const auto* table : {&a, &b})
    for (const TableUncertainty::Row& row : table->rows) {
      largest_output = std::max(largest_output, row.output);
      largest_volume = std::max(largest_volume, row.volume);
    }
  double largest = 0;
  const auto compare = [&](double x, double y, double of_kind) {
    if (of_kind > 0) largest = std::max(largest, std::abs(x - y) / of_kind);
  };
  compare(a.zero, b.zero, largest_volume);
  compare(a.span, b.span, largest_volume);
  for (std::size_t k = 0; k < std::min(a.rows.size(), b.rows.size()); ++k) {
    compare(a.rows[k].output, b.rows[k].output, largest_output);
    compare(a.rows[k].volume, b.rows[k].volume, largest_volume);
  }
  return largest;
}

}  // namespace fillmap::fill
