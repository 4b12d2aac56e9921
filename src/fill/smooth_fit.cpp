// The smooth fit: the geometry fit, corrected along the level by a smooth curve through what it
// leaves, for a tank the geometry nearly describes (an inner pipe, a dent, a sump).
//
// The correction is a penalized regression spline: cubic B-splines on equally spaced knots over
// the fitted readings' levels, the squared differences of neighbouring coefficients added to the
// residuals' squares times a smoothness weight. The residuals weigh as the geometry fit weighs
// them, in level noises, so that a reading counts as much as its level is worth.
//
// The differences, not their second differences, since what the geometry misses mostly ends
// within the levels filled, above a pipe or below a dent, where the correction runs flat. And
// each difference weighs less where a first correction steps more: the readings near a pipe's
// top, a few levels apart, then bend the curve there while the rest are still averaged.

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "fill/fit_parts.h"

namespace fillmap::fill::detail {

namespace {

// Enough pieces for a bend of a tenth of the levels filled, a pipe's or a dent's; more than the
// readings resolve, which the smoothness weight leaves to the readings to decide.
constexpr int min_segments = 20, max_segments = 60;

// The smoothness weights tried, in multiples of the one that weighs the readings and the
// penalty alike: from nearly through every reading to nearly a straight line, four a decade.
constexpr double least_weight = 1e-6, greatest_weight = 1e10, weight_step = 1.778279410038923;

// How finely the total curve is checked to rise: a cubic piece bends at most twice, and the
// geometry's own bends are no sharper than the knots'.
constexpr int checks_per_segment = 16;

// Cubic B-splines on `segments` equal pieces from `lowest` to `highest`; held at their end values
// beyond them.
class Splines {
 public:
  Splines(double lowest, double highest, int segments)
      : lowest_(lowest), width_((highest - lowest) / segments), segments_(segments) {}

  Eigen::Index count() const { return segments_ + 3; }

  // The four splines that are not zero at `level`: the first's index, their values, and their
  // slopes (per size unit).
  struct Local {
    Eigen::Index first;
    double values[4], slopes[4];
  };
  Local at(double level) const {
    const double u = std::clamp((level - lowest_) / width_, 0.0, double(segments_));
    const int piece = std::min(static_cast<int>(u), segments_ - 1);
    const double t = u - piece, s = 1 - t;
    return {piece,
            {s * s * s / 6, (3 * t * t * t - 6 * t * t + 4) / 6,
             (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, t * t * t / 6},
            {-s * s / 2 / width_, (3 * t * t - 4 * t) / 2 / width_,
             (-3 * t * t + 2 * t + 1) / 2 / width_, t * t / 2 / width_}};
  }

  double value(const Eigen::VectorXd& coefficients, double level) const {
    const Local local = at(level);
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += local.values[k] * coefficients(local.first + k);
    return sum;
  }

  // Nothing beyond the ends, where the curve is held.
  double slope(const Eigen::VectorXd& coefficients, double level) const {
    if (level < lowest_ || level > lowest_ + segments_ * width_) return 0;
    const Local local = at(level);
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += local.slopes[k] * coefficients(local.first + k);
    return sum;
  }

 private:
  double lowest_, width_;
  int segments_;
};

// The penalized least squares of the readings' residuals on the splines, and its smoothness
// chosen. `design` has a row for each reading, its splines at the reading's level divided by the
// reading's level noise as a volume; `targets` the residuals divided alike.
class Smoother {
 public:
  Smoother(const Eigen::MatrixXd& design, const Eigen::VectorXd& targets)
      : normal_(design.transpose() * design),
        right_(design.transpose() * targets),
        targets_(targets),
        design_(design) {
    const Eigen::Index count = design.cols();
    differences_ = Eigen::MatrixXd::Zero(count - 1, count);
    for (Eigen::Index j = 0; j + 1 < count; ++j) differences_.row(j).segment(j, 2) << -1, 1;
    weigh_differences(Eigen::VectorXd::Ones(count - 1));
  }

  // Each difference's square weighed by its entry in `weights`.
  void weigh_differences(const Eigen::VectorXd& weights) {
    penalty_ = differences_.transpose() * weights.asDiagonal() * differences_;
    unit_weight_ = normal_.trace() / penalty_.trace();
  }

  Eigen::VectorXd differences(const Eigen::VectorXd& coefficients) const {
    return differences_ * coefficients;
  }

  struct Solved {
    Eigen::VectorXd coefficients;
    double score = std::numeric_limits<double>::infinity();
  };

  // The coefficients at the smoothness `weight` (in unit weights), and their score: the
  // residuals' squares, plus twice the fit's degrees of freedom, less the readings' count, which
  // estimates the squared error of the fitted curve at the readings when each scatters by one
  // level noise (Mallows' Cp).
  Solved solve(double weight) const {
    const Eigen::LLT<Eigen::MatrixXd> factor(normal_ + weight * unit_weight_ * penalty_);
    Solved solved;
    if (factor.info() != Eigen::Success) return solved;
    solved.coefficients = factor.solve(right_);
    const double n = static_cast<double>(targets_.size());
    const double freedom = factor.solve(normal_).trace();
    const double squares = (targets_ - design_ * solved.coefficients).squaredNorm();
    solved.score = squares + 2 * freedom - n;
    return solved;
  }

  // The smoothness weight of the least score among those tried, and its coefficients.
  std::pair<double, Solved> best() const {
    double weight = least_weight;
    Solved best = solve(weight);
    for (double w = least_weight * weight_step; w <= greatest_weight; w *= weight_step) {
      Solved solved = solve(w);
      if (solved.score < best.score) {
        best = std::move(solved);
        weight = w;
      }
    }
    return {weight, std::move(best)};
  }

 private:
  Eigen::MatrixXd normal_, differences_, penalty_;
  Eigen::VectorXd right_, targets_;
  Eigen::MatrixXd design_;
  double unit_weight_ = 1;
};

}  // namespace

FitAndCurve smooth_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted,
                       const FitSettings& settings) {
  FitAndCurve curve = geometry_fit(nominal, fitted, settings, {});
  const auto [lowest, highest] =
      std::minmax_element(fitted.begin(), fitted.end(),
                          [](const Reading& a, const Reading& b) { return a.level < b.level; });
  if (!(highest->level > lowest->level))
    throw FitError("The smooth fit needs readings at more than one level.");
  const int segments = std::clamp(static_cast<int>(fitted.size()), min_segments, max_segments);
  const Splines splines(lowest->level, highest->level, segments);

  // The geometry fit's curve, which the correction's curve replaces.
  const std::function<double(double)> geometry = curve.fit.volume_at;
  const std::function<double(double)> geometry_slope = curve.slope;
  const Eigen::Index n = static_cast<Eigen::Index>(fitted.size());
  Eigen::MatrixXd design = Eigen::MatrixXd::Zero(n, splines.count());
  Eigen::VectorXd targets(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const Reading& reading = fitted[static_cast<std::size_t>(i)];
    const double divisor =
        std::max(geometry_slope(reading.level), curve.least_slope) * settings.level_noise;
    const Splines::Local local = splines.at(reading.level);
    for (int k = 0; k < 4; ++k) design(i, local.first + k) = local.values[k] / divisor;
    targets(i) = (reading.volume - curve.logged_volume(reading)) / divisor;
  }
  Smoother smoother(design, targets);

  // The smoothness from the level noise rather than by generalized cross-validation, which
  // estimates the scatter from the readings themselves. Where the geometry misses a tank's inner
  // pipe, a few readings at its bottom stand tens of noises off and the rest within one; with
  // thirty readings cross-validation then took the scatter for the tank in nearly a third of the
  // fills and followed every reading, its table up to 1.35 % of span off the tank, against
  // 0.22 % with the level noise. The level noise already weighs every reading.
  auto [weight, best] = smoother.best();
  if (best.coefficients.size() == 0)
    throw FitError("The smooth fit found no correction of the geometry fit.");

  // Where the first correction steps more than its typical step, a pipe's top or a dent's edge,
  // its differences weigh less, by the square of how much more, and the smoothness is chosen
  // again. Over 50 fills of a tank with an inner pipe and even noise, the table's worst error
  // fell from 0.18 % of span to 0.14 % (0.21 % with second differences alone).
  const Eigen::VectorXd steps = smoother.differences(best.coefficients).cwiseAbs();
  std::vector<double> sorted(steps.begin(), steps.end());
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  if (const double typical = sorted[sorted.size() / 2]; typical > 0) {
    smoother.weigh_differences(steps.unaryExpr(
        [typical](double step) { return 1 / ((1 + step / typical) * (1 + step / typical)); }));
    std::tie(weight, best) = smoother.best();
  }

  // A tank holds more at a higher level: where the geometry and the correction together fall
  // between the checked levels, the correction is made smoother until they rise, since the
  // readings' scatter is what bends it down.
  const int checks = checks_per_segment * segments;
  std::vector<double> levels, volumes;
  for (int k = 0; k <= checks; ++k) {
    levels.push_back(lowest->level + (highest->level - lowest->level) * k / checks);
    volumes.push_back(geometry(levels.back()));
  }
  const auto rises = [&](const Eigen::VectorXd& coefficients) {
    double before = volumes[0] + splines.value(coefficients, levels[0]);
    for (std::size_t k = 1; k < levels.size(); ++k) {
      const double total = volumes[k] + splines.value(coefficients, levels[k]);
      if (total < before) return false;
      before = total;
    }
    return true;
  };
  while (!rises(best.coefficients)) {
    weight *= weight_step;
    if (weight > greatest_weight)
      throw FitError(
          "The readings fall where the fitted tank rises, even about a straight correction of "
          "it; try the monotone fit.");
    best = smoother.solve(weight);
  }

  const Eigen::VectorXd correction = std::move(best.coefficients);
  Fit& fit = curve.fit;
  fit.mode = FitMode::smooth;
  fit.volume_at = [geometry, splines, correction](double level) {
    return geometry(level) + splines.value(correction, level);
  };
  // The heel as the geometry fit counts it.
  curve.logged_volume = [logged = curve.logged_volume, splines,
                         correction](const Reading& reading) {
    return logged(reading) + splines.value(correction, reading.level);
  };
  curve.slope = [geometry_slope, splines, correction](double level) {
    return geometry_slope(level) + splines.slope(correction, level);
  };
  curve.sensitivity = nullptr;
  return curve;
}

}  // namespace fillmap::fill::detail
