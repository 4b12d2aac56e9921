#pragma once
// Measured fills made from a known tank, for the fits' tests and benchmarks: the instrument
// reads the true height less its zero, with seeded noise, at the contents the fill gives.

#include <functional>
#include <random>
#include <vector>

#include "exact/exact.h"
#include "fill/reading.h"

namespace fillmap::testing {

struct TrueFill {
  std::function<double(double height)> volume_below;  // the true tank, volume units
  double lowest = 0, highest = 0;                     // its extent on the datum
  double level_offset = 0;                            // the instrument's zero above the datum
  double heel = 0;                                    // held before the first batch
};

inline TrueFill true_fill(const exact::Tank& tank, double unit_factor, double level_offset,
                          double heel) {
  const exact::Extent extent = exact::extent(tank);
  return {[tank, unit_factor](double height) {
            return exact::volume_below(tank, height) * unit_factor;
          },
          extent.lowest, extent.highest, level_offset, heel};
}

// The height at which the true tank holds `volume`, by bisection: any tank the test makes.
inline double true_height(const TrueFill& truth, double volume) {
  double low = truth.lowest, high = truth.highest;
  for (int k = 0; k < 100 && high - low > 1e-13 * (truth.highest - truth.lowest); ++k) {
    const double middle = (low + high) / 2;
    (truth.volume_below(middle) < volume ? low : high) = middle;
  }
  return (low + high) / 2;
}

// How the level's noise is drawn: evenly from -noise to +noise, or normally with the standard
// deviation noise, whose tails reach further.
enum class Scatter { even, normal };

// The readings when the tank holds each of `contents` (volume units, heel included): the
// volume since the first batch, and the instrument's level with noise drawn as `scatter` says.
inline std::vector<fill::Reading> measured_fill(const TrueFill& truth,
                                                const std::vector<double>& contents, double noise,
                                                unsigned seed = 1,
                                                Scatter scatter = Scatter::even) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> even(-noise, noise);
  std::normal_distribution<double> normal(0, noise);
  std::vector<fill::Reading> readings;
  for (const double content : contents) {
    const double error = scatter == Scatter::normal ? normal(generator) : even(generator);
    const double level = true_height(truth, content) - truth.level_offset + error;
    readings.push_back({level, content - truth.heel, false, "fill"});
  }
  return readings;
}

// The contents after each of `batches` equal batches that take the tank from its heel to
// `last` of its full volume.
inline std::vector<double> even_batches(const TrueFill& truth, int batches, double last) {
  const double full = truth.volume_below(truth.highest);
  std::vector<double> contents;
  for (int k = 1; k <= batches; ++k)
    contents.push_back(truth.heel + (last * full - truth.heel) * k / batches);
  return contents;
}

}  // namespace fillmap::testing
