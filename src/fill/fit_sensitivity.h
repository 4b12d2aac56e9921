#pragma once
// What the geometry fit's parameters depend on, kept with the fit for the uncertainty of what it
// gives: how the readings' residuals move the parameters, and the fitted tank's volume for other
// values of them.

#include <functional>
#include <span>
#include <vector>

#include "fill/least_squares.h"

namespace fillmap::fill {

// `matrix` with what the fit does not determine (NaN) as 0: such an unknown does not move.
Matrix determined(const Matrix& matrix);

struct FitSensitivity {
  // The readings fitted, by their index among all the readings, in the order of the rows below.
  std::vector<std::size_t> rows;
  // The solver's unknowns at the fit (the offset, the heels, the free dimensions, the angle in
  // radians), and for each fitted reading the derivative of its residual by each (residuals in
  // level noises).
  std::vector<double> unknowns;
  Matrix jacobian;
  // Each residual's curvature of the loss (1, or 0 beyond Huber's threshold), the inverse of the
  // curvature's normal matrix A (NaN for an unknown at a bound or not determined), and the
  // robust covariance of the unknowns; see Solution.
  std::vector<double> curvatures;
  Matrix inverse_curvature;
  Matrix covariance;
  // What a reading's residual grows by for each volume unit its volume grows: 1 over the curve's
  // slope and the level noise.
  std::vector<double> volume_weights;
  // For each fitted reading, its run's heel by its index among the unknowns.
  std::vector<std::size_t> heel_indices;
  // The tank's volume at an instrument's level for the unknowns `x`, as Fit::volume_at gives it
  // for the fitted ones.
  std::function<double(std::span<const double> x, double level)> volume_with;
  // What a change of the residuals by `change` (one for each fitted reading) moves the unknowns
  // by: -A^-1 J^T diag(psi') change, 0 for an unknown A does not determine.
  Eigen::VectorXd moved_by(const Eigen::VectorXd& change) const;
};

}  // namespace fillmap::fill
