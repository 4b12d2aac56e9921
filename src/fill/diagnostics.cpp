#include "fill/diagnostics.h"

#include <Eigen/QR>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "calibration/calibration.h"
#include "fill/fill_log.h"
#include "fill/fit_sensitivity.h"
#include "fill/fit_texts.h"
#include "platform/conversions.h"

namespace fillmap::fill {

namespace {

// The rows fitted: neither excluded nor beyond the monotone fit's curve.
std::vector<std::size_t> fitted_rows(const Fit& fit) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < fit.rows.size(); ++i)
    if (!fit.rows[i].excluded && std::isfinite(fit.rows[i].residual_level)) rows.push_back(i);
  return rows;
}

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The fitted rows whose residual exceeds misreading_scales robust scales while the readings next
// to them by the level stay within neighbour_scales: a misreading stands alone, where a curve the
// fit cannot follow (a pipe, a dent) takes several neighbours off together.
constexpr double neighbour_scales = 2;

std::vector<std::size_t> misread_rows(const Fit& fit, const std::vector<std::size_t>& fitted,
                                      double level_noise) {
  std::vector<double> sizes;
  for (const std::size_t i : fitted) sizes.push_back(std::abs(fit.rows[i].residual_level));
  // 1.4826 makes the median absolute deviation of normal noise its standard deviation.
  const double scale = std::max(1.4826 * median(sizes), level_noise);
  std::vector<std::size_t> by_level = fitted;
  std::stable_sort(by_level.begin(), by_level.end(), [&](std::size_t a, std::size_t b) {
    return fit.rows[a].level < fit.rows[b].level;
  });
  const auto beyond = [&](std::size_t k, double scales) {
    return std::abs(fit.rows[by_level[k]].residual_level) > scales * scale;
  };
  std::vector<std::size_t> misread;
  for (std::size_t k = 0; k < by_level.size(); ++k)
    if (beyond(k, misreading_scales) && !(k > 0 && beyond(k - 1, neighbour_scales)) &&
        !(k + 1 < by_level.size() && beyond(k + 1, neighbour_scales)))
      misread.push_back(by_level[k]);
  std::sort(misread.begin(), misread.end());
  return misread;
}

// The rows that judge the fit: those fitted, the misread ones left out.
std::vector<std::size_t> judged_rows(const std::vector<std::size_t>& fitted,
                                     const std::vector<std::size_t>& misread) {
  std::vector<std::size_t> judged;
  std::set_difference(fitted.begin(), fitted.end(), misread.begin(), misread.end(),
                      std::back_inserter(judged));
  return judged;
}

double rms_of(const Fit& fit, const std::vector<std::size_t>& rows) {
  double squares = 0;
  for (const std::size_t i : rows)
    squares += fit.rows[i].residual_level * fit.rows[i].residual_level;
  return std::sqrt(squares / static_cast<double>(rows.size()));
}

// The Bayesian information criterion of a fit over `rows`, its residual variance estimated from
// them: n ln(RSS / n) + k ln n. A variance below a hundredth of the level noise's counts as that:
// residuals within a tenth of the noise are as good as none, and an exact log must not make one
// fit infinitely better than another.
double bic(const Fit& fit, const std::vector<std::size_t>& rows, double level_noise) {
  const double n = static_cast<double>(rows.size());
  const double variance =
      std::max(rms_of(fit, rows) * rms_of(fit, rows), 1e-2 * level_noise * level_noise);
  return n * std::log(variance) + static_cast<double>(fit.parameters.size()) * std::log(n);
}

std::string lowered(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::string name_of(const Parameter& p) { return "the " + lowered(parameter_label(p.name)); }

bool is_heel(const Parameter& p) { return p.name.rfind("heel", 0) == 0; }

bool is_dimension(const Parameter& p) {
  return std::any_of(dimension_choices.begin(), dimension_choices.end(),
                     [&p](const Choice<Dimension>& d) { return p.name == d.word; });
}

// "2 of its 41 readings lie".
std::string count_text(std::size_t count, std::size_t readings) {
  if (count == 0) return "none of its readings lie";
  return std::to_string(count) + " of its " + std::to_string(readings) + " readings " +
         (count == 1 ? "lies" : "lie");
}

// Where a parameter shows in the readings: the levels at which its effect on a level residual is
// at least half its largest, after the other parameters have taken what they can of it. Found on
// a grid of the fitted curve's levels; none where the others take all of it, the parameter
// then being the one it cannot be told from.
class Showing {
 public:
  explicit Showing(const Fit& fit) {
    const FitSensitivity& kept = *fit.sensitivity;
    const double low = fit.lowest_level, high = fit.highest_level;
    const std::size_t unknowns = kept.unknowns.size();
    columns_ = Matrix(grid, static_cast<Eigen::Index>(unknowns));
    for (std::size_t k = 0; k < unknowns; ++k) {
      heels_.push_back(is_heel(fit.parameters[k]));
      if (heels_.back() && first_heel_ < 0) first_heel_ = static_cast<Eigen::Index>(k);
    }
    for (int g = 0; g < grid; ++g) {
      const double level = low + (high - low) * (g + 0.5) / grid;
      levels_.push_back(level);
      const double step = 1e-6 * (high - low);
      const double volume = kept.volume_with(kept.unknowns, level);
      const double slope = std::max((kept.volume_with(kept.unknowns, level + step) - volume) / step,
                                    1e-3 * (fit.full_volume / (high - low)));
      for (std::size_t k = 0; k < unknowns; ++k) {
        double change = -1;  // a heel's
        if (!heels_[k]) {
          std::vector<double> moved = kept.unknowns;
          const double dx = 1e-6 * std::max(std::abs(moved[k]), 1e-3);
          moved[k] += dx;
          change = (kept.volume_with(moved, level) - volume) / dx;
        }
        columns_(g, static_cast<Eigen::Index>(k)) = change / slope;
      }
    }
  }

  // The parameter k's levels, none where the others take it all; `like` is then set to the
  // parameter whose effect is most like its.
  std::optional<std::pair<double, double>> levels(std::size_t k, std::size_t& like) const {
    const Eigen::Index j = static_cast<Eigen::Index>(k);
    // Each run's heel has the same effect on the grid: one heel, this parameter's if it is one,
    // stands for them all.
    const auto counted = [&](Eigen::Index c) {
      if (c == j) return false;
      if (!heels_[static_cast<std::size_t>(c)]) return true;
      return !heels_[k] && c == first_heel_;
    };
    Eigen::Index count = 0;
    for (Eigen::Index c = 0; c < columns_.cols(); ++c) count += counted(c);
    Matrix others(columns_.rows(), count);
    for (Eigen::Index c = 0, o = 0; c < columns_.cols(); ++c)
      if (counted(c)) others.col(o++) = columns_.col(c);
    const Eigen::VectorXd own = columns_.col(j);
    const Eigen::VectorXd left = own - others * others.colPivHouseholderQr().solve(own);
    if (left.cwiseAbs().maxCoeff() < 1e-3 * own.cwiseAbs().maxCoeff()) {
      double closest = -1;
      for (Eigen::Index c = 0; c < columns_.cols(); ++c) {
        if (!counted(c)) continue;
        const double cosine =
            std::abs(own.dot(columns_.col(c))) / (own.norm() * columns_.col(c).norm());
        if (closest < 0 || cosine > closest) closest = cosine, like = static_cast<std::size_t>(c);
      }
      return std::nullopt;
    }
    const double half = left.cwiseAbs().maxCoeff() / 2;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int g = 0; g < grid; ++g)
      if (std::abs(left(g)) >= half) {
        low = std::min(low, levels_[static_cast<std::size_t>(g)]);
        high = std::max(high, levels_[static_cast<std::size_t>(g)]);
      }
    return std::pair{low, high};
  }

 private:
  static constexpr int grid = 200;
  std::vector<bool> heels_;  // which unknowns are heels
  Eigen::Index first_heel_ = -1;
  Matrix columns_;
  std::vector<double> levels_;
};

bool at_bound(const Parameter& p) {
  const double near = 1e-9 * (p.upper - p.lower);
  return p.fitted <= p.lower + near || p.fitted >= p.upper - near;
}

// Whether the log leaves parameter k undetermined: at a bound (a heel of nothing is a tank
// filled from empty, not a fault), without a standard error, with one beyond a quarter of its
// range, or correlated with another beyond undetermined_correlation while its standard error
// exceeds correlated_range of its range. Below that a parameter is pinned down however it
// trades with another: the dimensions to a thousandth of their nominal value, the instrument's
// zero to a thousandth of the tank's height; the diameter and the heel of a horizontal tank
// read from near its bottom correlate beyond 0.99 yet are known that well.
bool undetermined(const Fit& fit, std::size_t k) {
  const Parameter& p = fit.parameters[k];
  const bool empty_heel = is_heel(p) && p.fitted <= p.lower;
  if (at_bound(p) || !std::isfinite(p.standard_error)) return !empty_heel;
  if (p.standard_error > undetermined_range * (p.upper - p.lower)) return true;
  if (p.standard_error <= correlated_range * (p.upper - p.lower)) return false;
  const Matrix& covariance = fit.sensitivity->covariance;
  const Eigen::Index i = static_cast<Eigen::Index>(k);
  for (Eigen::Index j = 0; j < covariance.cols(); ++j) {
    if (j == i) continue;
    const double correlation = covariance(i, j) / std::sqrt(covariance(i, i) * covariance(j, j));
    if (std::abs(correlation) > undetermined_correlation) return true;
  }
  return false;
}

// The geometry fit of each set of the dimensions the tank lets free; none where a set is refused
// (more parameters than the readings determine) or does not converge.
struct SetFit {
  std::vector<Dimension> free;
  std::optional<Fit> fit;
};

bool same_set(const std::vector<Dimension>& a, const std::vector<Dimension>& b) {
  const auto within = [](const std::vector<Dimension>& some, const std::vector<Dimension>& all) {
    return std::all_of(some.begin(), some.end(), [&all](Dimension d) {
      return std::find(all.begin(), all.end(), d) != all.end();
    });
  };
  return within(a, b) && within(b, a);
}

std::vector<SetFit> fits_of_every_set(const analysis::TrueTank& nominal,
                                      std::span<const Reading> readings,
                                      const FitSettings& settings, const Fit& fit) {
  std::vector<Dimension> freeable;
  for (const Choice<Dimension>& d : dimension_choices)
    if (can_free(nominal.shape, d.value)) freeable.push_back(d.value);
  std::vector<SetFit> sets;
  for (unsigned mask = 0; mask < (1u << freeable.size()); ++mask) {
    SetFit& set = sets.emplace_back();
    for (std::size_t k = 0; k < freeable.size(); ++k)
      if (mask & (1u << k)) set.free.push_back(freeable[k]);
    if (same_set(set.free, settings.free)) {
      set.fit = fit;
      continue;
    }
    try {
      FitSettings other = settings;
      other.free = set.free;
      set.fit = fit_fill(nominal, readings, other);
    } catch (const std::runtime_error&) {
      // Too few readings for so many parameters, or no convergence: not a candidate.
    }
  }
  return sets;
}

std::vector<std::size_t> undetermined_parameters(const Fit& fit) {
  std::vector<std::size_t> found;
  if (fit.sensitivity)
    for (std::size_t k = 0; k < fit.parameters.size(); ++k)
      if (undetermined(fit, k)) found.push_back(k);
  return found;
}

// The parameters to name as not determined. A freed dimension that the log cannot tell from the
// instrument's zero and the heel leaves those undetermined with it, and the solver may put the
// blame on any of them: the freed dimensions whose fixing determines all the rest are named
// instead, as they are what the user can fix.
std::vector<std::size_t> to_name_undetermined(const Fit& fit, const std::vector<SetFit>& sets,
                                              const FitSettings& settings) {
  const std::vector<std::size_t> found = undetermined_parameters(fit);
  if (std::all_of(found.begin(), found.end(),
                  [&](std::size_t k) { return is_dimension(fit.parameters[k]); }))
    return found;
  std::vector<std::size_t> blamed;
  for (std::size_t k = 0; k < fit.parameters.size(); ++k) {
    if (!is_dimension(fit.parameters[k])) continue;
    std::vector<Dimension> others;
    for (const Dimension d : settings.free)
      if (word_of(dimension_choices, d) != fit.parameters[k].name) others.push_back(d);
    const auto fixed = std::find_if(sets.begin(), sets.end(),
                                    [&](const SetFit& set) { return same_set(set.free, others); });
    if (fixed != sets.end() && fixed->fit && undetermined_parameters(*fixed->fit).empty())
      blamed.push_back(k);
  }
  return blamed.empty() ? found : blamed;
}

void find_undetermined(const Fit& fit, const std::vector<std::size_t>& parameters,
                       const TankTexts& typed, std::vector<Diagnostic>& found) {
  if (parameters.empty()) return;
  const Showing showing(fit);
  for (const std::size_t k : parameters) {
    const Parameter& p = fit.parameters[k];
    const std::string fix = is_dimension(p) ? ", or fix it." : ".";
    std::string text = "The log does not determine " + name_of(p) +
                       (at_bound(p) ? " (it ends at its bound)" : "") + ": ";
    std::size_t like = 0;
    if (const auto levels = showing.levels(k, like)) {
      const auto fitted = std::count_if(fit.rows.begin(), fit.rows.end(),
                                        [](const FittedRow& row) { return !row.excluded; });
      const auto readings =
          std::count_if(fit.rows.begin(), fit.rows.end(), [&](const FittedRow& row) {
            return !row.excluded && row.level >= levels->first && row.level <= levels->second;
          });
      const std::string low = fixed_text(levels->first), high = fixed_text(levels->second);
      const std::string where = low == high ? "near " + low + ' ' + typed.size
                                            : "between " + low + " and " + high + ' ' + typed.size;
      text += count_text(static_cast<std::size_t>(readings), static_cast<std::size_t>(fitted)) +
              ' ' + where + ", where it shows; add readings there" + fix;
    } else {
      text += "no reading tells it from " + name_of(fit.parameters[like]) +
              (is_dimension(p) ? "; fix it." : ".");
    }
    found.push_back({DiagnosticKind::undetermined, text, std::nullopt, p.name});
  }
}

// The runs test on the signs of a fit's residuals at `rows`, ordered by the level: the times the
// sign changes, and about how often noise would change it; none where the residuals are too few
// or all of one sign for the test, or where they change sign often enough for noise.
struct SignChanges {
  int seen = 0, expected = 0;
};

std::optional<SignChanges> pattern_in(const Fit& fit, std::vector<std::size_t> rows) {
  std::erase_if(rows, [&](std::size_t i) { return fit.rows[i].residual_level == 0; });
  if (rows.size() < pattern_readings) return std::nullopt;
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    return fit.rows[a].level < fit.rows[b].level;
  });
  double above = 0, runs = 1;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const bool positive = fit.rows[rows[k]].residual_level > 0;
    above += positive;
    if (k && positive != (fit.rows[rows[k - 1]].residual_level > 0)) ++runs;
  }
  const double n = static_cast<double>(rows.size()), below = n - above;
  if (above == 0 || below == 0) return std::nullopt;
  const double expected = 2 * above * below / n + 1;
  const double variance = 2 * above * below * (2 * above * below - n) / (n * n * (n - 1));
  if (!(variance > 0) || (runs - expected) / std::sqrt(variance) >= pattern_z) return std::nullopt;
  return SignChanges{static_cast<int>(runs) - 1, static_cast<int>(std::lround(expected)) - 1};
}

std::string times(int count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

void find_pattern(const Fit& fit, const std::vector<std::size_t>& rows,
                  std::vector<Diagnostic>& found) {
  if (const auto changes = pattern_in(fit, rows))
    found.push_back({DiagnosticKind::pattern,
                     "The residuals follow a pattern, not noise: ordered by the level, they change "
                     "sign " +
                         times(changes->seen) + ", where noise would change it about " +
                         times(changes->expected) + '.',
                     std::nullopt, std::nullopt});
}

std::string listed(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k)
    text += (k == 0 ? "" : k + 1 == words.size() ? " and " : ", ") + ("the " + words[k]);
  return text;
}

// "Freeing the diameter and fixing the cone": what takes the chosen dimensions to `better`.
std::string change_text(const std::vector<Dimension>& chosen,
                        const std::vector<Dimension>& better) {
  std::vector<std::string> freed, fixed;
  for (const Dimension d : better)
    if (std::find(chosen.begin(), chosen.end(), d) == chosen.end())
      freed.push_back(word_of(dimension_choices, d));
  for (const Dimension d : chosen)
    if (std::find(better.begin(), better.end(), d) == better.end())
      fixed.push_back(word_of(dimension_choices, d));
  std::string text;
  if (!freed.empty()) text = "freeing " + listed(freed);
  if (!fixed.empty()) text += (text.empty() ? "" : " and ") + ("fixing " + listed(fixed));
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// BIC differences below this are not worth more than a bare mention: among the sets that come
// this close to the lowest, the one with the fewest dimensions freed is proposed.
constexpr double bare_bic = 2;

// The geometry fit beside the fits of every other set of the dimensions: the set proposed where
// its BIC is clearly lower than the chosen one's, and the advice to try another fit where none
// describes the tank.
// Gives the fit of the set proposed, if any.
const Fit* compare_dimensions(const Fit& fit, const std::vector<SetFit>& sets,
                              const FitSettings& settings, const std::vector<std::size_t>& judged,
                              bool misread, const TankTexts& typed,
                              std::vector<Diagnostic>& found) {
  const double noise = settings.level_noise;
  double lowest = std::numeric_limits<double>::infinity(), least_rms = lowest;
  // A set describes the tank where its residuals stay within describes_noises and follow no
  // pattern.
  bool described = false;
  for (const SetFit& set : sets)
    if (set.fit) {
      const double rms = rms_of(*set.fit, judged);
      lowest = std::min(lowest, bic(*set.fit, judged, noise));
      least_rms = std::min(least_rms, rms);
      described = described || (rms <= describes_noises * noise && !pattern_in(*set.fit, judged));
    }
  const SetFit* proposed = nullptr;
  for (const SetFit& set : sets)
    if (set.fit && bic(*set.fit, judged, noise) <= lowest + bare_bic &&
        (!proposed || set.free.size() < proposed->free.size()))
      proposed = &set;
  const LevelUnit unit = level_unit(typed.size);
  if (!(proposed && bic(*proposed->fit, judged, noise) < bic(fit, judged, noise) - better_bic))
    proposed = nullptr;
  if (proposed)
    found.push_back({DiagnosticKind::better_dimensions,
                     change_text(settings.free, proposed->free) + " lowers the RMS from " +
                         level_text(rms_of(fit, judged), unit) + " to " +
                         level_text(rms_of(*proposed->fit, judged), unit) +
                         (misread ? ", the misreadings left out." : "."),
                     std::nullopt, std::nullopt});
  if (described) return proposed ? &*proposed->fit : nullptr;
  const std::string rms = level_text(least_rms, unit);
  found.push_back({DiagnosticKind::not_described,
                   "No dimensions freed describe this tank: " +
                       (least_rms > describes_noises * noise
                            ? "the RMS is at best " + rms + ", over " +
                                  std::to_string(describes_noises) + " times the level noise"
                            : "their residuals follow a pattern, at best " + rms + " RMS") +
                       "; try the smooth fit.",
                   std::nullopt, std::nullopt});
  return proposed ? &*proposed->fit : nullptr;
}

}  // namespace

std::vector<Diagnostic> diagnose(const analysis::TrueTank& nominal,
                                 std::span<const Reading> readings, const FitSettings& settings,
                                 const Fit& fit, const TankTexts& typed) {
  std::vector<Diagnostic> found;
  const std::vector<std::size_t> fitted = fitted_rows(fit);
  if (fitted.empty()) return found;
  const double noise = settings.level_noise;
  std::vector<std::size_t> misread = misread_rows(fit, fitted, noise);
  const std::vector<std::size_t> judged = judged_rows(fitted, misread);
  // The other sets of dimensions are fitted only for the geometry fit: the smooth fit follows
  // what the geometry misses, and the monotone fit has no dimensions.
  const bool geometry = fit.mode == FitMode::geometry;
  const std::vector<SetFit> sets =
      geometry ? fits_of_every_set(nominal, readings, settings, fit) : std::vector<SetFit>{};
  std::vector<Diagnostic> later;
  find_undetermined(
      fit, geometry ? to_name_undetermined(fit, sets, settings) : undetermined_parameters(fit),
      typed, later);
  find_pattern(fit, judged, later);
  // A reading off a fit of the wrong dimensions may be one the dimensions proposed fit well: a
  // misreading is named only where it is off both.
  if (const Fit* proposed =
          geometry ? compare_dimensions(fit, sets, settings, judged, !misread.empty(), typed, later)
                   : nullptr) {
    const std::vector<std::size_t> also = misread_rows(*proposed, fitted, noise);
    std::erase_if(misread, [&also](std::size_t i) {
      return std::find(also.begin(), also.end(), i) == also.end();
    });
  }
  const LevelUnit unit = level_unit(typed.size);
  for (const std::size_t i : misread)
    found.push_back({DiagnosticKind::misreading,
                     row_name(i) + " is " + level_text(std::abs(fit.rows[i].residual_level), unit) +
                         " off the fit: a misreading? Exclude it, or check it.",
                     i, std::nullopt});
  found.insert(found.end(), later.begin(), later.end());
  return found;
}

}  // namespace fillmap::fill
