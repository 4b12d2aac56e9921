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

// A pivot of the QR of the normal equations scaled to a unit diagonal, against the largest, below
// which an unknown is taken as not determined: the part of its column that the others do not
// explain is then smaller than the digits a numeric derivative keeps. The Jacobian's own QR
// holds the square roots of those pivots.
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

Eigen::Map<const Eigen::VectorXd> vector_of(std::span<const double> values) {
  return {values.data(), static_cast<Eigen::Index>(values.size())};
}

// The columns `unknowns` of `matrix`.
Matrix columns_of(const Matrix& matrix, const std::vector<std::size_t>& unknowns) {
  Matrix columns(matrix.rows(), static_cast<Eigen::Index>(unknowns.size()));
  for (std::size_t a = 0; a < unknowns.size(); ++a)
    columns.col(static_cast<Eigen::Index>(a)) = matrix.col(static_cast<Eigen::Index>(unknowns[a]));
  return columns;
}

// The unknowns among `unknowns` whose columns of `matrix` the others do not explain, found by a
// QR with column pivoting of the columns scaled to unit length, pivots below `threshold` times
// the largest left out, as a rank-revealing QR leaves out aliased coefficients; and that QR.
struct DeterminedColumns {
  std::vector<std::size_t> unknowns;  // in the order of `scale` and the QR's columns
  Eigen::VectorXd scale;              // each column's 1 / length
  Eigen::ColPivHouseholderQR<Matrix> qr;
  Eigen::Index rank() const { return unknowns.empty() ? 0 : qr.rank(); }
};

DeterminedColumns determined_columns(const Matrix& matrix, std::vector<std::size_t> unknowns,
                                     double threshold) {
  std::erase_if(unknowns, [&](std::size_t j) {
    return !(matrix.col(static_cast<Eigen::Index>(j)).norm() > 0);
  });
  DeterminedColumns determined{unknowns, {}, {}};
  // Every unknown at a bound, or none that moves a residual: no column to factor, none determined.
  if (unknowns.empty()) return determined;
  Matrix scaled = columns_of(matrix, unknowns);
  determined.scale = scaled.colwise().norm().cwiseInverse().transpose();
  scaled = scaled * determined.scale.asDiagonal();
  determined.qr.setThreshold(threshold);
  determined.qr.compute(scaled);
  return determined;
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
  Eigen::VectorXd gradient;
  double weighted_squares = 0;  // r^T W r
};

NormalEquations normal_equations(const Matrix& jacobian, std::span<const double> residuals,
                                 double scale) {
  Eigen::VectorXd w(jacobian.rows()), c(jacobian.rows());
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    const auto at = static_cast<Eigen::Index>(i);
    w(at) = weight(residuals[i], scale);
    c(at) = curvature(residuals[i], scale);
  }
  const Eigen::VectorXd r = vector_of(residuals);
  return {jacobian.transpose() * w.asDiagonal() * jacobian,
          jacobian.transpose() * c.asDiagonal() * jacobian,
          jacobian.transpose() * (w.array() * r.array()).matrix(),
          (w.array() * r.array().square()).sum()};
}

// The solution of the symmetric positive semi-definite system matrix * y = b over the unknowns
// `unknowns`, scaled to a unit diagonal; 0 for the unknowns that the others already explain and
// for every other.
Eigen::VectorXd solve_over(const Matrix& matrix, const std::vector<std::size_t>& unknowns,
                           const Eigen::VectorXd& b) {
  std::vector<std::size_t> order;
  for (const std::size_t j : unknowns)
    if (matrix(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(j)) > 0) order.push_back(j);
  const auto n = static_cast<Eigen::Index>(order.size());
  Matrix scaled(n, n);
  Eigen::VectorXd scale(n), right(n);
  for (Eigen::Index a = 0; a < n; ++a) {
    const auto j = static_cast<Eigen::Index>(order[static_cast<std::size_t>(a)]);
    scale(a) = 1 / std::sqrt(matrix(j, j));
    right(a) = b(j) * scale(a);
  }
  for (Eigen::Index a = 0; a < n; ++a)
    for (Eigen::Index c = 0; c < n; ++c)
      scaled(a, c) = matrix(static_cast<Eigen::Index>(order[static_cast<std::size_t>(a)]),
                            static_cast<Eigen::Index>(order[static_cast<std::size_t>(c)])) *
                     scale(a) * scale(c);
  Eigen::ColPivHouseholderQR<Matrix> qr(n, n);
  qr.setThreshold(smallest_pivot);
  qr.compute(scaled);
  const Eigen::VectorXd y = n > 0 ? Eigen::VectorXd(qr.solve(right)) : Eigen::VectorXd();
  Eigen::VectorXd solution = Eigen::VectorXd::Zero(b.size());
  for (Eigen::Index a = 0; a < n; ++a)
    solution(static_cast<Eigen::Index>(order[static_cast<std::size_t>(a)])) = y(a) * scale(a);
  return solution;
}

class Solver {
 public:
  Solver(const LeastSquaresProblem& problem, std::vector<double> start,
         const SolverSettings& settings)
      : problem_(problem),
        settings_(settings),
        x_(std::move(start)),
        residuals_(problem.residual_count),
        jacobian_(static_cast<Eigen::Index>(problem.residual_count),
                  static_cast<Eigen::Index>(x_.size())) {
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
      if (!std::isfinite(cost_) || !jacobian_.allFinite()) {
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
  Eigen::VectorXd damped_step(const NormalEquations& normal, std::vector<std::size_t> free) const {
    Matrix damped = normal.curvature;
    for (const std::size_t j : free) damped(j, j) += damping_ * normal.matrix(j, j);
    const Eigen::VectorXd descent = -normal.gradient;
    for (;;) {
      Eigen::VectorXd delta = solve_over(damped, free, descent);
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
      const Eigen::VectorXd delta = damped_step(normal, free);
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
    const Eigen::VectorXd d = vector_of(trial) - vector_of(x_);
    return -d.dot(normal.gradient + normal.curvature * d / 2);
  }

  // The covariance from a QR of the Jacobian weighted by the loss's curvature, over the unknowns
  // inside their bounds: A = R^T R over the columns it determines.
  void set_covariance(Solution& solution) const {
    const auto n = static_cast<Eigen::Index>(x_.size());
    const auto m = static_cast<Eigen::Index>(residuals_.size());
    const double scale = problem_.huber_scale;
    solution.jacobian = jacobian_;
    solution.influences.resize(residuals_.size());
    solution.curvatures.resize(residuals_.size());
    Eigen::VectorXd root_curvature(m);
    for (std::size_t i = 0; i < residuals_.size(); ++i) {
      solution.influences[i] = weight(residuals_[i], scale) * residuals_[i];
      solution.curvatures[i] = curvature(residuals_[i], scale);
      root_curvature(static_cast<Eigen::Index>(i)) = std::sqrt(solution.curvatures[i]);
    }
    solution.covariance = Matrix::Constant(n, n, nan);
    solution.inverse_curvature = Matrix::Constant(n, n, nan);
    solution.standard_errors.assign(x_.size(), nan);
    // Where the solver stopped for numbers that are not, they say nothing of the unknowns.
    if (!jacobian_.allFinite() || !vector_of(residuals_).allFinite()) return;
    std::vector<std::size_t> inside;
    for (std::size_t j = 0; j < x_.size(); ++j)
      if (!at_bound(x_[j], problem_.bounds[j])) inside.push_back(j);
    const DeterminedColumns determined = determined_columns(root_curvature.asDiagonal() * jacobian_,
                                                            inside, std::sqrt(smallest_pivot));
    const Eigen::Index rank = determined.rank();
    // Nothing determined (every unknown at a bound, or none moving a residual), or no freedom
    // left to measure the residuals' spread by.
    if (rank == 0 || m <= rank) return;
    // A^-1 over the determined columns, in the scaled columns' order: R^-1 R^-T.
    const Matrix r =
        determined.qr.matrixR().topLeftCorner(rank, rank).triangularView<Eigen::Upper>();
    const Matrix r_inverse = r.triangularView<Eigen::Upper>().solve(Matrix::Identity(rank, rank));
    const Eigen::VectorXi& permutation = determined.qr.colsPermutation().indices();
    std::vector<std::size_t> unknowns;  // of the first `rank` pivots
    Eigen::VectorXd scales(rank);
    for (Eigen::Index a = 0; a < rank; ++a) {
      const auto column = static_cast<std::size_t>(permutation(a));
      unknowns.push_back(determined.unknowns[column]);
      scales(a) = determined.scale(static_cast<Eigen::Index>(column));
    }
    const Matrix inverse =
        scales.asDiagonal() * (r_inverse * r_inverse.transpose()) * scales.asDiagonal();
    const Matrix columns = columns_of(jacobian_, unknowns);
    Matrix covariance;
    const double freedom = static_cast<double>(m - rank);
    if (scale == 0) {
      covariance = inverse * (vector_of(residuals_).squaredNorm() / freedom);
    } else {
      const Eigen::VectorXd psi = vector_of(solution.influences);
      const Matrix meat =
          columns.transpose() * psi.array().square().matrix().asDiagonal() * columns;
      covariance = inverse * meat * inverse * (static_cast<double>(m) / freedom);
    }
    for (Eigen::Index a = 0; a < rank; ++a) {
      const auto j = static_cast<Eigen::Index>(unknowns[static_cast<std::size_t>(a)]);
      for (Eigen::Index c = 0; c < rank; ++c) {
        const auto k = static_cast<Eigen::Index>(unknowns[static_cast<std::size_t>(c)]);
        solution.covariance(j, k) = covariance(a, c);
        solution.inverse_curvature(j, k) = inverse(a, c);
      }
      solution.standard_errors[static_cast<std::size_t>(j)] = std::sqrt(covariance(a, a));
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
