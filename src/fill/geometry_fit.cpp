// The geometry fit: the calculated tank's few unknowns fitted to the readings by bounded least
// squares on the true geometry.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "exact/exact.h"
#include "fill/fit_parts.h"
#include "fill/fit_sensitivity.h"
#include "fill/least_squares.h"

namespace fillmap::fill {

namespace detail {

namespace {

constexpr double degree = std::numbers::pi / 180;
constexpr double max_angle = 89.9 * degree;
constexpr double dimension_play = 0.2;  // of the nominal dimension, either way
constexpr double offset_play = 0.1;     // of the tank's height H, either way

// Each dimension's place in the true tank and the field that says whether a shape has it, in
// the order of Dimension.
struct DimensionField {
  double exact::Tank::*member;
  ParameterField field;
};
constexpr DimensionField dimension_fields[] = {
    {&exact::Tank::diameter, ParameterField::diameter},
    {&exact::Tank::length, ParameterField::length_cyl},
    {&exact::Tank::angle, ParameterField::angle},
    {&exact::Tank::cone, ParameterField::length_con},
};

const DimensionField& field_of(Dimension dimension) {
  return dimension_fields[static_cast<int>(dimension)];
}

// The free dimensions, each once, refused where can_free refuses one.
std::vector<Dimension> free_dimensions(const analysis::TrueTank& nominal,
                                       const std::vector<Dimension>& asked) {
  std::vector<Dimension> free;
  for (const Dimension dimension : asked) {
    if (!can_free(nominal.shape, dimension))
      throw FitError("The " + tank_title(shapes[nominal.shape.shape].item) + " has no " +
                     word_of(dimension_choices, dimension) + " to fit.");
    if (std::find(free.begin(), free.end(), dimension) == free.end()) free.push_back(dimension);
  }
  return free;
}

// The area of the liquid surface at `height`, where the tank holds `volume` (cubic size units per
// size unit): the volume's derivative over `step`, downwards at the tank's top. A millionth of
// the tank's height leaves six of the volume's twelve digits.
double surface_area(const exact::Tank& tank, double height, double volume, double step) {
  if (height + step > exact::extent(tank).highest) step = -step;
  return (exact::volume_below(tank, height + step) - volume) / step;
}

// The unknowns in the solver's order: the offset, the heels (the first run's, then each later
// run's where the runs have their own), then the free dimensions.
constexpr std::size_t offset_index = 0, first_heel = 1;

// The tank `nominal` with the dimensions `free` set to those of the unknowns `x`, their last.
exact::Tank tank_with(const exact::Tank& nominal, const std::vector<Dimension>& free,
                      std::span<const double> x) {
  exact::Tank tank = nominal;
  const std::size_t first_dimension = x.size() - free.size();
  for (std::size_t k = 0; k < free.size(); ++k)
    tank.*field_of(free[k]).member = x[first_dimension + k];
  return tank;
}

// The heel each run counts from, by its index among the unknowns: the first for every run, or
// where the runs have their own heels, each run's own in the order the runs first appear among
// the readings fitted.
class RunHeels {
 public:
  RunHeels(std::span<const Reading> readings, bool own) : own_(own) {
    if (own)
      for (const Reading& reading : readings)
        heels_.try_emplace(reading.run, first_heel + heels_.size());
  }

  std::size_t count() const { return own_ ? heels_.size() : 1; }

  // None for a run with a heel of its own of which no reading is fitted.
  std::optional<std::size_t> index(const std::string& run) const {
    if (!own_) return first_heel;
    const auto found = heels_.find(run);
    return found == heels_.end() ? std::nullopt : std::optional(found->second);
  }

 private:
  bool own_;
  std::map<std::string, std::size_t> heels_;
};

// The readings as residuals of the unknowns, each a level residual in units of the level noise.
// The derivatives use the tank's structure: the volume's derivative by the offset is the
// surface's area, which the residuals need anyway, by the heel it is -1, and only the dimensions
// take a volume each at a moved tank; a reading's heel is its run's. The area is held as the
// reading's weight in the derivatives, which makes the fit the weighted fit in volumes whose
// weights follow the fitted curve.
class GeometryModel {
 public:
  GeometryModel(const analysis::TrueTank& nominal, std::vector<Dimension> free,
                std::span<const Reading> readings, const FitSettings& settings)
      : nominal_(nominal),
        free_(std::move(free)),
        readings_(readings),
        level_noise_(settings.level_noise),
        heels_(readings, settings.own_heels) {
    const exact::Extent extent = exact::extent(nominal.shape);
    const double height = exact::table_height(nominal.shape);
    area_step_ = 1e-6 * (extent.highest - extent.lowest);
    least_slope_ = least_slope_of(nominal.full() / (extent.highest - extent.lowest));
    for (const Reading& reading : readings_) heel_indices_.push_back(*heels_.index(reading.run));
    bounds_ = {{-offset_play * height, offset_play * height}};
    bounds_.insert(bounds_.end(), heels_.count(), Bounds{0, nominal.full()});
    for (const Dimension dimension : free_) {
      const double value = nominal.shape.*field_of(dimension).member;
      bounds_.push_back(dimension == Dimension::angle
                            ? Bounds{0, max_angle}
                            : Bounds{(1 - dimension_play) * value, (1 + dimension_play) * value});
    }
  }

  LeastSquaresProblem problem() {
    LeastSquaresProblem problem;
    problem.residual_count = readings_.size();
    problem.bounds = bounds_;
    problem.residuals = [this](std::span<const double> x, std::span<double> r) { residuals(x, r); };
    problem.jacobian = [this](std::span<const double> x, std::span<const double> r,
                              Matrix& jacobian) { this->jacobian(x, r, jacobian); };
    problem.huber_scale = huber_noises;
    return problem;
  }

  exact::Tank tank(std::span<const double> x) const { return tank_with(nominal_.shape, free_, x); }
  const std::vector<Dimension>& free() const { return free_; }
  const RunHeels& heels() const { return heels_; }
  const std::vector<std::size_t>& heel_indices() const { return heel_indices_; }
  std::size_t first_dimension() const { return first_heel + heels_.count(); }
  std::size_t unknowns() const { return first_dimension() + free_.size(); }

  // The nominal dimensions, and the offset and heels that fit a sample of the readings best
  // among offsets across their bounds. The offset and a heel nearly trade for each other
  // where the cross-section is constant, and a level pushed past the tank's bottom or top
  // flattens the cost, so that a local solver started from an offset of 0 can settle in the
  // wrong valley; the scan finds the right one for about two thousand volumes.
  std::vector<double> start() const {
    std::vector<double> x(first_dimension(), 0);
    for (const Dimension dimension : free_) {
      double value = nominal_.shape.*field_of(dimension).member;
      // A horizontal tank holds the same tilted either way, so the volume's derivative by the
      // angle vanishes there and the fit could not leave it: it starts at a small tilt.
      if (dimension == Dimension::angle) value = std::max(value, start_angle);
      x.push_back(value);
    }
    const exact::Tank tank = this->tank(x);
    const std::size_t sample_step = std::max<std::size_t>(1, readings_.size() / scan_readings);
    double best_cost = std::numeric_limits<double>::infinity();
    std::vector<double> best = x;
    const Bounds offsets = bounds_[offset_index];
    for (int k = 0; k <= scan_offsets; ++k) {
      x[offset_index] = offsets.lower + (offsets.upper - offsets.lower) * k / scan_offsets;
      const auto [heels, cost] = best_heels(tank, x[offset_index], sample_step);
      std::copy(heels.begin(), heels.end(), x.begin() + first_heel);
      if (cost < best_cost) {
        best_cost = cost;
        best = x;
      }
    }
    return best;
  }

  double least_slope() const { return least_slope_; }
  double area_step() const { return area_step_; }
  const std::vector<Bounds>& bounds() const { return bounds_; }

 private:
  static constexpr double start_angle = 1 * degree;
  static constexpr int scan_offsets = 40;
  static constexpr std::size_t scan_readings = 25;

  // The heels that fit the readings (every `sample_step`th) best at the offset: each the
  // weighted mean of what its run's readings say, within its bounds (the lower where the sample
  // has none of them); and the sum of the squared level residuals then.
  std::pair<std::vector<double>, double> best_heels(const exact::Tank& tank, double offset,
                                                    std::size_t sample_step) const {
    const double factor = nominal_.unit_factor;
    std::vector<double> excess, slopes, shares;
    std::vector<std::size_t> sampled;  // each sampled reading's heel among the heels
    std::vector<double> sums(heels_.count(), 0), weights(heels_.count(), 0);
    for (std::size_t i = 0; i < readings_.size(); i += sample_step) {
      const double height = readings_[i].level + offset;
      const double volume = exact::volume_below(tank, height);
      const double slope =
          std::max(surface_area(tank, height, volume, area_step_) * factor, least_slope_);
      // What the reading says the heel takes up, and what the heel counts in it.
      const double share = readings_[i].heel_factor;
      excess.push_back(volume * factor - readings_[i].volume);
      slopes.push_back(slope);
      shares.push_back(share);
      const std::size_t h = heel_indices_[i] - first_heel;
      sampled.push_back(h);
      sums[h] += excess.back() * share / (slope * slope);
      weights[h] += share * share / (slope * slope);
    }
    std::vector<double> heels(heels_.count());
    for (std::size_t h = 0; h < heels.size(); ++h) {
      const Bounds bounds = bounds_[first_heel + h];
      heels[h] = weights[h] > 0 ? std::clamp(sums[h] / weights[h], bounds.lower, bounds.upper)
                                : bounds.lower;
    }
    double cost = 0;
    for (std::size_t k = 0; k < excess.size(); ++k) {
      const double r = (heels[sampled[k]] * shares[k] - excess[k]) / slopes[k];
      cost += r * r;
    }
    return {heels, cost};
  }

  void residuals(std::span<const double> x, std::span<double> r) {
    const exact::Tank tank = this->tank(x);
    last_x_.assign(x.begin(), x.end());
    volumes_.resize(readings_.size());
    areas_.resize(readings_.size());
    const double factor = nominal_.unit_factor;
    for (std::size_t i = 0; i < readings_.size(); ++i) {
      const double height = readings_[i].level + x[offset_index];
      volumes_[i] = exact::volume_below(tank, height);
      areas_[i] = surface_area(tank, height, volumes_[i], area_step_);
      const Reading& reading = readings_[i];
      const double residual_volume =
          reading.volume - (volumes_[i] * factor - x[heel_indices_[i]] * reading.heel_factor);
      r[i] = level_residual(residual_volume, areas_[i] * factor, least_slope_) / level_noise_;
    }
  }

  void jacobian(std::span<const double> x, std::span<const double> r, Matrix& jacobian) {
    if (!std::equal(x.begin(), x.end(), last_x_.begin(), last_x_.end())) {
      std::vector<double> again(r.size());
      residuals(x, again);
    }
    const double factor = nominal_.unit_factor;
    // What each residual's volume is divided by: the curve's slope and the level noise.
    std::vector<double> divisors(readings_.size());
    for (std::size_t i = 0; i < readings_.size(); ++i) {
      divisors[i] = std::max(areas_[i] * factor, least_slope_) * level_noise_;
      jacobian(i, offset_index) = -areas_[i] * factor / divisors[i];
      for (std::size_t j = first_heel; j < first_dimension(); ++j)
        jacobian(i, j) = j == heel_indices_[i] ? readings_[i].heel_factor / divisors[i] : 0;
    }
    // The true volume carries about twelve digits: a step of a millionth of a dimension leaves
    // six in its derivative, as many as the area has.
    for (std::size_t k = 0; k < free_.size(); ++k) {
      const std::size_t j = first_dimension() + k;
      const double step = derivative_step(x[j], bounds_[j], 1e-6);
      std::vector<double> moved(x.begin(), x.end());
      moved[j] += step;
      const exact::Tank tank = this->tank(moved);
      for (std::size_t i = 0; i < readings_.size(); ++i) {
        const double height = readings_[i].level + x[offset_index];
        const double change = (exact::volume_below(tank, height) - volumes_[i]) / step;
        jacobian(i, j) = -change * factor / divisors[i];
      }
    }
  }

  analysis::TrueTank nominal_;
  std::vector<Dimension> free_;
  std::span<const Reading> readings_;
  double level_noise_;
  RunHeels heels_;
  std::vector<std::size_t> heel_indices_;  // each reading's heel among the unknowns
  double area_step_ = 0, least_slope_ = 0;
  std::vector<Bounds> bounds_;
  // At the unknowns of the last residuals: each reading's true volume and surface area.
  std::vector<double> last_x_, volumes_, areas_;
};

// What the fit's unknowns depend on, at the solution.
std::shared_ptr<FitSensitivity> sensitivity(const analysis::TrueTank& nominal,
                                            const GeometryModel& model,
                                            std::span<const Reading> fitted,
                                            const Solution& solution, double level_noise) {
  auto kept = std::make_shared<FitSensitivity>();
  kept->unknowns = solution.x;
  kept->jacobian = solution.jacobian;
  kept->curvatures = solution.curvatures;
  kept->inverse_curvature = solution.inverse_curvature;
  kept->covariance = solution.covariance;
  kept->heel_indices = model.heel_indices();
  const double factor = nominal.unit_factor;
  const exact::Tank tank = model.tank(solution.x);
  for (const Reading& reading : fitted) {
    const double height = reading.level + solution.x[offset_index];
    const double slope =
        surface_area(tank, height, exact::volume_below(tank, height), model.area_step()) * factor;
    kept->volume_weights.push_back(1 / (std::max(slope, model.least_slope()) * level_noise));
  }
  kept->volume_with = [shape = nominal.shape, free = model.free(), factor](
                          std::span<const double> x, double level) {
    return exact::volume_below(tank_with(shape, free, x), level + x[offset_index]) * factor;
  };
  return kept;
}

// Why the solver gave no answer, in the fit's words.
std::string not_converged(const Solution& solution) {
  const std::string iterations = std::to_string(solution.iterations) + " iterations";
  switch (solution.stop) {
    case Stop::no_decrease:
      return "The geometry fit did not converge: after " + iterations +
             " no change of its parameters fitted the readings better.";
    case Stop::not_finite:
      return "The geometry fit did not converge: its residuals or their derivatives are not "
             "finite numbers.";
    default:  // the iterations ran out
      return "The geometry fit did not converge within " + iterations + ".";
  }
}

}  // namespace

FitAndCurve geometry_fit(const analysis::TrueTank& nominal, std::span<const Reading> fitted,
                         const FitSettings& settings, std::span<const double> start) {
  GeometryModel model(nominal, free_dimensions(nominal, settings.free), fitted, settings);
  const std::vector<Dimension>& free = model.free();
  const std::size_t unknowns = model.unknowns();
  if (fitted.size() <= unknowns)
    throw FitError("Fitting " + std::to_string(unknowns) + " parameters needs at least " +
                   std::to_string(unknowns + 1) + " readings; the log has " +
                   std::to_string(fitted.size()) + " to fit.");
  const Solution solution = solve(
      model.problem(),
      start.size() == unknowns ? std::vector<double>(start.begin(), start.end()) : model.start());
  if (!solution.converged()) throw FitError(not_converged(solution));

  const exact::Tank tank = model.tank(solution.x);
  const double offset = solution.x[offset_index];
  const double factor = nominal.unit_factor;
  FitAndCurve curve;
  Fit& fit = curve.fit;
  fit.mode = FitMode::geometry;
  const auto& errors = solution.standard_errors;
  const std::vector<Bounds>& bounds = model.bounds();
  fit.parameters.push_back({"level_offset", 0, offset, errors[offset_index],
                            bounds[offset_index].lower, bounds[offset_index].upper});
  for (std::size_t j = first_heel; j < model.first_dimension(); ++j)
    fit.parameters.push_back(
        {j == first_heel ? "heel" : later_heel_name + std::to_string(j - first_heel + 1), 0,
         solution.x[j], errors[j], bounds[j].lower, bounds[j].upper});
  for (std::size_t k = 0; k < free.size(); ++k) {
    const std::size_t j = model.first_dimension() + k;
    // The angle in degrees, as it is typed.
    const double unit = free[k] == Dimension::angle ? degree : 1;
    fit.parameters.push_back({word_of(dimension_choices, free[k]),
                              nominal.shape.*field_of(free[k]).member / unit, solution.x[j] / unit,
                              errors[j] / unit, bounds[j].lower / unit, bounds[j].upper / unit});
  }
  fit.full_volume = exact::full_volume(tank) * factor;
  const exact::Extent extent = exact::extent(tank);
  fit.lowest_level = extent.lowest - offset;
  fit.highest_level = extent.highest - offset;
  fit.table_bottom = -offset;
  fit.table_top = exact::table_height(tank) - offset;
  fit.volume_at = [tank, offset, factor](double level) {
    return exact::volume_below(tank, level + offset) * factor;
  };
  curve.logged_volume = [volume_at = fit.volume_at, heels = model.heels(),
                         x = solution.x](const Reading& reading) {
    const std::optional<std::size_t> heel = heels.index(reading.run);
    return heel ? volume_at(reading.level) - x[*heel] * reading.heel_factor
                : std::numeric_limits<double>::quiet_NaN();
  };
  curve.slope = [tank, offset, factor, step = model.area_step()](double level) {
    const double height = level + offset;
    return surface_area(tank, height, exact::volume_below(tank, height), step) * factor;
  };
  curve.least_slope = model.least_slope();
  curve.sensitivity = sensitivity(nominal, model, fitted, solution, settings.level_noise);
  return curve;
}

}  // namespace detail

Matrix determined(const Matrix& matrix) {
  return matrix.unaryExpr([](double value) { return std::isfinite(value) ? value : 0.0; });
}

Eigen::VectorXd FitSensitivity::moved_by(const Eigen::VectorXd& change) const {
  Eigen::VectorXd weighted = change;
  for (Eigen::Index i = 0; i < weighted.size(); ++i)
    weighted(i) *= curvatures[static_cast<std::size_t>(i)];
  return -(determined(inverse_curvature) * (jacobian.transpose() * weighted));
}

bool can_free(const exact::Tank& tank, Dimension dimension) {
  if (!uses(tank.shape, detail::field_of(dimension).field)) return false;
  return dimension != Dimension::cone || tank.cone > 0;
}

}  // namespace fillmap::fill
