// Levenberg-Marquardt with projected steps, a Huber loss, and the covariance.

#include "fill/least_squares.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace fillmap::fill {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double epsilon = std::numeric_limits<double>::epsilon();

// A remaining pivot of the normal equations scaled to a unit diagonal below which an unknown is
// taken as not determined: the part of its column that the others do not explain is then
// smaller than the digits a numeric derivative keeps.
constexpr double smallest_pivot = 1e-10;

// Damped beyond this, a step changes the residuals by no more than their last digits (by at most
// their size times the number of unknowns over the damping): no step can show a decrease of the
// cost any more.
constexpr double largest_damping = 1 / epsilon;

// Huber's loss of a residual, its weight (the loss's slope over the residual) and its
// curvature. The normal equations J^T W J with these weights are the reweighted model of the
// loss, which bounds it from above and so is never too bold, but takes many steps when many
// residuals lie beyond the scale; the loss's own curvature (1 within the scale, 0 beyond)
// takes a Newton step that lands on the minimum once every residual is on its final side. The
// steps use the curvature, damped in proportion to the reweighted model.
double loss(double residual, double scale) {
  const double size = std::abs(residual);
  if (scale == 0 || size <= scale) return residual * residual / 2;
  return scale * (size - scale / 2);
}

double weight(double residual, double scale) {
  const double size = std::abs(residual);
  return scale == 0 || size <= scale ? 1 : scale / size;
}

double curvature(double residual, double scale) {
  return scale == 0 || std::abs(residual) <= scale ? 1 : 0;
}

double total_loss(std::span<const double> residuals, double scale) {
  double sum = 0;
  for (const double r : residuals) sum += loss(r, scale);
  return sum;
}

bool finite(const Matrix& matrix) {
  for (std::size_t i = 0; i < matrix.rows(); ++i)
    for (std::size_t j = 0; j < matrix.columns(); ++j)
      if (!std::isfinite(matrix(i, j))) return false;
  return true;
}

double clamp(double x, Bounds bounds) { return std::min(std::max(x, bounds.lower), bounds.upper); }

bool at_bound(double x, Bounds bounds) { return x == bounds.lower || x == bounds.upper; }

void numeric_jacobian(const LeastSquaresProblem& problem, std::span<const double> x,
                      std::span<const double> residuals, Matrix& jacobian) {
  const bool central = problem.differences == Differences::central;
  // The step that balances the derivative's truncation against the residuals' rounding.
  const double relative = central ? std::cbrt(epsilon) : std::sqrt(epsilon);
  std::vector<double> moved(x.begin(), x.end());
  std::vector<double> ahead(residuals.size()), behind(residuals.size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    const Bounds bounds = problem.bounds[j];
    const double step = derivative_step(x[j], bounds, relative);
    // A central difference needs room on both sides; at a bound it is a one-sided one.
    const bool both_sides =
        central && x[j] - std::abs(step) >= bounds.lower && x[j] + std::abs(step) <= bounds.upper;
    moved[j] = x[j] + step;
    problem.residuals(moved, ahead);
    if (both_sides) {
      moved[j] = x[j] - step;
      problem.residuals(moved, behind);
    } else {
      std::copy(residuals.begin(), residuals.end(), behind.begin());
    }
    moved[j] = x[j];
    const double width = both_sides ? 2 * step : step;
    for (std::size_t i = 0; i < residuals.size(); ++i)
      jacobian(i, j) = (ahead[i] - behind[i]) / width;
  }
}

// J^T W J, the loss's curvature J^T C J and its gradient J^T W r.
struct NormalEquations {
  Matrix matrix;
  Matrix curvature;
  std::vector<double> gradient;
  double weighted_squares = 0;  // r^T W r
};

NormalEquations normal_equations(const Matrix& jacobian, std::span<const double> residuals,
                                 double scale) {
  const std::size_t n = jacobian.columns();
  NormalEquations normal{Matrix(n, n), Matrix(n, n), std::vector<double>(n), 0};
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    const double w = weight(residuals[i], scale), c = curvature(residuals[i], scale);
    normal.weighted_squares += w * residuals[i] * residuals[i];
    for (std::size_t j = 0; j < n; ++j) {
      normal.gradient[j] += w * jacobian(i, j) * residuals[i];
      for (std::size_t k = 0; k <= j; ++k) {
        const double product = jacobian(i, j) * jacobian(i, k);
        normal.matrix(j, k) += w * product;
        normal.curvature(j, k) += c * product;
      }
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t k = 0; k < j; ++k) {
      normal.matrix(k, j) = normal.matrix(j, k);
      normal.curvature(k, j) = normal.curvature(j, k);
    }
  }
  return normal;
}

// A symmetric positive semi-definite system over some of the unknowns, scaled to a unit
// diagonal and factored by Cholesky with the largest remaining pivot first, which reveals the
// rank: the unknowns whose pivot vanishes are the ones the others already explain, and are left
// out, as a rank-revealing QR leaves out aliased coefficients.
class PivotedCholesky {
 public:
  PivotedCholesky(const Matrix& matrix, const std::vector<std::size_t>& unknowns) {
    for (const std::size_t j : unknowns)
      if (matrix(j, j) > 0) order_.push_back(j);
    const std::size_t n = order_.size();
    factor_ = Matrix(n, n);
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b)
        factor_(a, b) = matrix(order_[a], order_[b]) /
                        std::sqrt(matrix(order_[a], order_[a]) * matrix(order_[b], order_[b]));
    for (const std::size_t j : order_) scale_.push_back(1 / std::sqrt(matrix(j, j)));
    for (rank_ = 0; rank_ < n; ++rank_) {
      const std::size_t k = rank_;
      std::size_t pivot = k;
      for (std::size_t a = k + 1; a < n; ++a)
        if (factor_(a, a) > factor_(pivot, pivot)) pivot = a;
      if (!(factor_(pivot, pivot) > smallest_pivot)) break;
      swap(k, pivot);
      const double root = std::sqrt(factor_(k, k));
      for (std::size_t a = k; a < n; ++a) factor_(a, k) /= root;
      // What remains below the pivot, the Schur complement, whole: a later pivot's swap moves
      // its rows and columns.
      for (std::size_t a = k + 1; a < n; ++a)
        for (std::size_t b = k + 1; b < n; ++b) factor_(a, b) -= factor_(a, k) * factor_(b, k);
    }
  }

  // The unknowns determined, in the factor's order.
  std::span<const std::size_t> determined() const { return {order_.data(), rank_}; }

  // The solution of matrix * y = b over the determined unknowns (indices of the whole problem);
  // 0 for every other.
  std::vector<double> solve(std::span<const double> b) const {
    std::vector<double> y(rank_);
    for (std::size_t a = 0; a < rank_; ++a) {
      double sum = b[order_[a]] * scale_[a];
      for (std::size_t c = 0; c < a; ++c) sum -= factor_(a, c) * y[c];
      y[a] = sum / factor_(a, a);
    }
    for (std::size_t a = rank_; a-- > 0;) {
      double sum = y[a];
      for (std::size_t c = a + 1; c < rank_; ++c) sum -= factor_(c, a) * y[c];
      y[a] = sum / factor_(a, a);
    }
    std::vector<double> solution(b.size(), 0);
    for (std::size_t a = 0; a < rank_; ++a) solution[order_[a]] = y[a] * scale_[a];
    return solution;
  }

 private:
  void swap(std::size_t a, std::size_t b) {
    if (a == b) return;
    const std::size_t n = order_.size();
    for (std::size_t c = 0; c < n; ++c) std::swap(factor_(a, c), factor_(b, c));
    for (std::size_t c = 0; c < n; ++c) std::swap(factor_(c, a), factor_(c, b));
    std::swap(order_[a], order_[b]);
    std::swap(scale_[a], scale_[b]);
  }

  std::vector<std::size_t> order_;
  std::vector<double> scale_;
  Matrix factor_;
  std::size_t rank_ = 0;
};

class Solver {
 public:
  Solver(const LeastSquaresProblem& problem, std::vector<double> start,
         const SolverSettings& settings)
      : problem_(problem),
        settings_(settings),
        x_(std::move(start)),
        residuals_(problem.residual_count),
        jacobian_(problem.residual_count, x_.size()) {
    if (x_.size() != problem.bounds.size())
      throw std::invalid_argument("The start needs one value for each bounded unknown.");
    for (std::size_t j = 0; j < x_.size(); ++j) x_[j] = clamp(x_[j], problem.bounds[j]);
    cost_ = evaluate(x_, residuals_);
  }

  Solution run() {
    Solution solution;
    solution.stop = Stop::iterations;
    bool jacobian_current = false;
    while (solution.iterations < settings_.max_iterations) {
      ++solution.iterations;
      update_jacobian();
      jacobian_current = true;
      // Not numbers lead nowhere: a NaN in the Jacobian drops its unknown from the step as if the
      // residuals did not depend on it, and the gradient of those left then vanishes, a fit of
      // nothing taken as converged; a NaN in the residuals makes every step NaN.
      if (!std::isfinite(cost_) || !finite(jacobian_)) {
        solution.stop = Stop::not_finite;
        break;
      }
      const NormalEquations normal = normal_equations(jacobian_, residuals_, problem_.huber_scale);
      const std::vector<std::size_t> free = free_unknowns(normal);
      if (gradient_vanishes(normal, free)) {
        solution.stop = Stop::gradient;
        break;
      }
      const auto stop = step(normal, free);
      if (stop) {
        solution.stop = *stop;
        jacobian_current = *stop != Stop::cost;
        break;
      }
      jacobian_current = false;
    }
    if (!jacobian_current) update_jacobian();
    solution.x = x_;
    solution.residuals = residuals_;
    solution.cost = cost_;
    set_covariance(solution);
    return solution;
  }

 private:
  double evaluate(std::span<const double> x, std::span<double> residuals) const {
    problem_.residuals(x, residuals);
    return total_loss(residuals, problem_.huber_scale);
  }

  void update_jacobian() {
    if (problem_.jacobian) {
      problem_.jacobian(x_, residuals_, jacobian_);
    } else {
      numeric_jacobian(problem_, x_, residuals_, jacobian_);
    }
  }

  // The unknowns the step may move: not those at a bound that the gradient pushes outwards, nor
  // those the residuals do not depend on.
  std::vector<std::size_t> free_unknowns(const NormalEquations& normal) const {
    std::vector<std::size_t> free;
    for (std::size_t j = 0; j < x_.size(); ++j) {
      const Bounds bounds = problem_.bounds[j];
      const double g = normal.gradient[j];
      const bool held = (x_[j] == bounds.lower && g > 0) || (x_[j] == bounds.upper && g < 0);
      if (!held && normal.matrix(j, j) > 0) free.push_back(j);
    }
    return free;
  }

  // Whether the residuals stand at a right angle to every free column, within the tolerance:
  // a test that neither the unknowns' units nor the residuals' size moves.
  bool gradient_vanishes(const NormalEquations& normal,
                         const std::vector<std::size_t>& free) const {
    for (const std::size_t j : free) {
      const double cosine =
          std::abs(normal.gradient[j]) / std::sqrt(normal.matrix(j, j) * normal.weighted_squares);
      if (!(cosine <= settings_.gradient_tolerance)) return false;
    }
    return true;
  }

  // The damped Gauss-Newton step of the free unknowns. Marquardt's damping of each unknown by
  // its own weight in the normal equations keeps the step independent of the unknowns' units.
  // An unknown at its bound that the step would push out stays there, and the others' step is
  // solved again without it: cut back by the bound, that step would point elsewhere than the
  // others' best.
  std::vector<double> damped_step(const NormalEquations& normal,
                                  std::vector<std::size_t> free) const {
    Matrix damped = normal.curvature;
    for (const std::size_t j : free) damped(j, j) += damping_ * normal.matrix(j, j);
    std::vector<double> descent(normal.gradient);
    for (double& g : descent) g = -g;
    for (;;) {
      std::vector<double> delta = PivotedCholesky(damped, free).solve(descent);
      const auto pushed_out = [&](std::size_t j) {
        const Bounds bounds = problem_.bounds[j];
        return (x_[j] == bounds.lower && delta[j] < 0) || (x_[j] == bounds.upper && delta[j] > 0);
      };
      if (std::erase_if(free, pushed_out) == 0) return delta;
    }
  }

  // Damped steps from x until one lowers the cost; the reason to stop, if any.
  std::optional<Stop> step(const NormalEquations& normal, const std::vector<std::size_t>& free) {
    const std::size_t n = x_.size();
    std::vector<double> trial(n), residuals(residuals_.size());
    for (;;) {
      const std::vector<double> delta = damped_step(normal, free);
      bool small = true;
      for (std::size_t j = 0; j < n; ++j) {
        trial[j] = clamp(x_[j] + delta[j], problem_.bounds[j]);
        const double moved = trial[j] - x_[j];
        small = small && std::abs(moved) <= settings_.step_tolerance *
                                                (std::abs(x_[j]) + settings_.step_tolerance);
      }
      if (small) return Stop::step;
      const double trial_cost = evaluate(trial, residuals);
      // A trial whose residuals are not finite has a cost of NaN or infinity, so no decrease, and
      // is rejected as any other: the damping grows and the step falls back towards where the
      // model is defined.
      const double decrease = cost_ - trial_cost;
      if (decrease > 0) {
        const double predicted = predicted_decrease(normal, trial);
        const double ratio = predicted > 0 ? decrease / predicted : 1;
        damping_ *= std::max(1.0 / 3, 1 - std::pow(2 * ratio - 1, 3));
        growth_ = 2;
        const double before = cost_;
        x_.swap(trial);
        residuals_.swap(residuals);
        cost_ = trial_cost;
        const double negligible_cost = static_cast<double>(residuals_.size()) *
                                       settings_.negligible_residual *
                                       settings_.negligible_residual / 2;
        if (decrease <= settings_.cost_tolerance * before || cost_ <= negligible_cost)
          return Stop::cost;
        return std::nullopt;
      }
      damping_ *= growth_;
      growth_ *= 2;
      if (damping_ > largest_damping) return Stop::no_decrease;
    }
  }

  // How much the Gauss-Newton model says the step to `trial` lowers the cost.
  double predicted_decrease(const NormalEquations& normal, std::span<const double> trial) const {
    const std::size_t n = x_.size();
    double decrease = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const double dj = trial[j] - x_[j];
      double bend = 0;  // row j of the curvature times the step
      for (std::size_t k = 0; k < n; ++k) bend += normal.curvature(j, k) * (trial[k] - x_[k]);
      decrease -= dj * (normal.gradient[j] + bend / 2);
    }
    return decrease;
  }

  void set_covariance(Solution& solution) const {
    const std::size_t n = x_.size();
    solution.covariance = Matrix(n, n, nan);
    solution.standard_errors.assign(n, nan);
    const NormalEquations normal = normal_equations(jacobian_, residuals_, problem_.huber_scale);
    std::vector<std::size_t> inside;
    for (std::size_t j = 0; j < n; ++j)
      if (!at_bound(x_[j], problem_.bounds[j])) inside.push_back(j);
    const PivotedCholesky factor(normal.matrix, inside);
    const auto determined = factor.determined();
    if (residuals_.size() <= determined.size()) return;
    const double variance =
        normal.weighted_squares / static_cast<double>(residuals_.size() - determined.size());
    std::vector<double> unit(n, 0);
    for (const std::size_t j : determined) {
      unit[j] = 1;
      const std::vector<double> column = factor.solve(unit);
      unit[j] = 0;
      for (const std::size_t k : determined) solution.covariance(k, j) = column[k] * variance;
      solution.standard_errors[j] = std::sqrt(solution.covariance(j, j));
    }
  }

  const LeastSquaresProblem& problem_;
  const SolverSettings& settings_;
  std::vector<double> x_;
  std::vector<double> residuals_;
  Matrix jacobian_;
  double cost_ = 0;
  double damping_ = 1e-3;
  double growth_ = 2;
};

}  // namespace

double derivative_step(double x, Bounds bounds, double relative) {
  const double width = bounds.upper - bounds.lower;
  const double size = std::isfinite(width) ? std::max(std::abs(x), width)
                      : x != 0             ? std::abs(x)
                                           : 1;
  const double step = relative * size;
  return x + step > bounds.upper ? -step : step;
}

Solution solve(const LeastSquaresProblem& problem, std::vector<double> start,
               const SolverSettings& settings) {
  return Solver(problem, std::move(start), settings).run();
}

}  // namespace fillmap::fill
