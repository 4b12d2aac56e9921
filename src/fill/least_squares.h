#pragma once
// Bounded nonlinear least squares for a few unknowns: Levenberg-Marquardt on a dense Jacobian,
// with box bounds, a Huber loss and the unknowns' covariance, the dense algebra Eigen's. It knows
// nothing of tanks: the
// measured fill's fits state their model as residuals and call it. It is our own because Debian's
// Ceres links GPL-2+ parts of SuiteSparse, which an Apache-2.0 program cannot take.
//
// Bounds are kept by projected steps: an unknown at its bound whose gradient pushes it further
// out is held there for the step, the others take the damped Gauss-Newton step, and the step is
// cut back into the box. A transform (a sine or a logistic of a free variable) would keep the
// box too, but flattens the cost near a bound, so that an unknown that belongs there creeps
// towards it over many iterations, and its derivative, and with it the standard error, goes to
// zero there. Projected, an unknown reaches its bound in one step and its covariance is that of
// the model itself.

#include <Eigen/Dense>
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace fillmap::fill {

// A dense matrix: Eigen's, whose QR factorisations the solver and the covariance use.
using Matrix = Eigen::MatrixXd;

inline constexpr double unbounded = std::numeric_limits<double>::infinity();

struct Bounds {
  double lower = -unbounded;
  double upper = unbounded;
};

// How the Jacobian is worked out when the problem gives none: forward differences cost one
// evaluation of the residuals per unknown, central ones two and keep twice the digits.
enum class Differences { forward, central };

struct LeastSquaresProblem {
  using Residuals = std::function<void(std::span<const double> x, std::span<double> residuals)>;
  // The Jacobian (residuals by unknowns) at x, where the residuals are `residuals`.
  using Jacobian = std::function<void(std::span<const double> x, std::span<const double> residuals,
                                      Matrix& jacobian)>;

  std::size_t residual_count = 0;
  std::vector<Bounds> bounds;  // one for each unknown
  Residuals residuals;         // each already divided by its noise
  Jacobian jacobian;           // none: numeric differences
  Differences differences = Differences::forward;
  // Residuals beyond this size count linearly, not squared (Huber's loss), so that a few wild
  // ones cannot drag the fit; 0: plain least squares.
  double huber_scale = 0;
};

struct SolverSettings {
  int max_iterations = 100;
  double cost_tolerance = 1e-12;      // relative decrease of the cost in a step
  double step_tolerance = 1e-10;      // relative change of every unknown in a step
  double gradient_tolerance = 1e-10;  // cosine between the residuals and any free column
  // Residuals this small a part of their noise (RMS) fit every observation: a model that fits
  // exactly would otherwise chase the rounding of its own evaluation.
  double negligible_residual = 1e-8;
};

// Why the solver stopped: converged on one of the first three, without an answer on the others.
enum class Stop {
  cost,         // a step lowered the cost by less than its tolerance, or to a negligible size
  step,         // the step shrank below its tolerance
  gradient,     // the gradient vanished within its tolerance
  iterations,   // the iterations ran out first
  no_decrease,  // the damping reached its limit without a step that lowers the cost
  not_finite,   // the residuals or the Jacobian where the solver stands are not finite numbers
};

struct Solution {
  std::vector<double> x;
  std::vector<double> residuals;
  double cost = 0;  // the sum of the loss, half the squares of the residuals within the scale
  int iterations = 0;
  Stop stop = Stop::iterations;
  bool converged() const {
    return stop == Stop::cost || stop == Stop::step || stop == Stop::gradient;
  }
  // The unknowns' covariance. Under plain least squares (J^T J)^-1 s^2, s^2 = sum(r^2) / (m - n),
  // n the unknowns it has determined. Under Huber's loss the robust (sandwich) one,
  // A^-1 (J^T diag(psi^2) J) A^-1 m / (m - n), A = J^T diag(psi') J, psi the loss's slope at
  // each residual and psi' its curvature: the reweighted normal equations' (J^T W J)^-1 s^2 is
  // too small, as it counts a residual beyond the scale as if it were a smaller one that fits.
  // An unknown that ends at a bound, or that the residuals do not determine (its column a
  // combination of the others), has NaN in its row and column and as its standard error: the
  // data do not say how far it could move.
  Matrix covariance;
  std::vector<double> standard_errors;
  // What a change of the data moves the unknowns by, for propagating the data's uncertainty:
  // the Jacobian at x, each residual's psi and psi' (r and 1 under plain least squares), and
  // A^-1 over the unknowns determined (NaN elsewhere). A change dr of the residuals moves the
  // unknowns by -A^-1 J^T diag(psi') dr.
  Matrix jacobian;
  std::vector<double> influences, curvatures;
  Matrix inverse_curvature;
};

// The least-squares solution from `start` (moved into the bounds first).
Solution solve(const LeastSquaresProblem& problem, std::vector<double> start,
               const SolverSettings& settings = {});

// The step of a numeric derivative of an unknown at x: `relative` of its size or of its bounds'
// width, whichever is larger (of its size alone when it has no upper or lower bound, of 1 when it
// is 0 then), and backwards where a step forwards would leave the bounds.
double derivative_step(double x, Bounds bounds, double relative);

}  // namespace fillmap::fill
