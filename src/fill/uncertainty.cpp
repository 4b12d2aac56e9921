// The fitted table's uncertainty, propagated from the fill's inputs through the fit.

#include "fill/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fill/fit_sensitivity.h"

namespace fillmap::fill {

namespace {

constexpr double degree = std::numbers::pi / 180;

// An input's covariance of the fit's unknowns, with its setting and standard uncertainty.
struct InputPart {
  FillSetting input;
  double standard_uncertainty;
  Matrix covariance;
};

// The level's part: where the residuals spread more than the level noise says, the fit's robust
// covariance, which their own spread sets; otherwise the covariance that readings of the level
// noise give the fit, A^-1 times the Huber fit's loss of efficiency. The spread leaves out the
// readings off the fit, which the robust fit does not follow either.
InputPart level_part(const Fit& fit, const FitSensitivity& sensitivity, double level_noise,
                     TableUncertainty& result) {
  double squares = 0;
  std::size_t count = 0;
  for (const std::size_t row : sensitivity.rows) {
    const double r = fit.rows[row].residual_level / level_noise;
    if (std::abs(r) > off_fit_noises) continue;
    squares += r * r;
    ++count;
  }
  std::size_t unknowns = 0;
  for (Eigen::Index j = 0; j < sensitivity.covariance.rows(); ++j)
    unknowns += std::isfinite(sensitivity.covariance(j, j));
  const double spread = count > unknowns ? std::sqrt(squares / double(count - unknowns)) : 1;
  result.level_from_residuals = spread > 1;
  result.level = std::max(spread, 1.0) * level_noise;
  if (spread > 1)
    return {FillSetting::level_noise, result.level, determined(sensitivity.covariance)};
  // Residuals of the level noise, normal, lose the Huber fit some efficiency against plain least
  // squares: its variance is E[psi^2] / E[psi']^2 times theirs, 1.05 at Huber's 1.345.
  const double c = huber_noises;
  const double inside = std::erf(c / std::numbers::sqrt2);  // P(|r| <= c)
  const double density = std::exp(-c * c / 2) / std::sqrt(2 * std::numbers::pi);
  const double squares_of_psi = inside - 2 * c * density + c * c * (1 - inside);
  const double efficiency_loss = squares_of_psi / (inside * inside);
  return {FillSetting::level_noise, result.level,
          determined(sensitivity.inverse_curvature) * efficiency_loss};
}

// The covariance of the unknowns from inputs that change the residuals by the columns of
// `changes` (one row for each fitted reading), each column's input of standard uncertainty `u`
// and independent of the others.
Matrix covariance_of(const FitSensitivity& sensitivity, const Matrix& changes, double u) {
  Matrix moved(static_cast<Eigen::Index>(sensitivity.unknowns.size()), changes.cols());
  for (Eigen::Index c = 0; c < changes.cols(); ++c)
    moved.col(c) = sensitivity.moved_by(changes.col(c));
  return moved * moved.transpose() * (u * u);
}

std::vector<InputPart> input_parts(const CorrectedLog& corrected, const Fit& fit,
                                   const FitSensitivity& sensitivity, double level_noise,
                                   const UncertaintyInputs& inputs, TableUncertainty& result) {
  const std::vector<std::size_t>& rows = sensitivity.rows;
  const auto m = static_cast<Eigen::Index>(rows.size());
  // Each fitted reading's residual change for a unit change of each input.
  Matrix batches = Matrix::Zero(m, static_cast<Eigen::Index>(corrected.readings.size()));
  Eigen::VectorXd meter_factor(m), meter_temperature(m), tank_temperature(m), shell(m);
  for (Eigen::Index k = 0; k < m; ++k) {
    const std::size_t row = rows[static_cast<std::size_t>(k)];
    const Reading& reading = corrected.readings[row];
    const ReadingSensitivity& moves = corrected.sensitivities[row];
    const double weight = sensitivity.volume_weights[static_cast<std::size_t>(k)];
    const double heel = sensitivity.unknowns[sensitivity.heel_indices[static_cast<std::size_t>(k)]];
    for (const auto& [batch, part] : moves.batches)
      batches(k, static_cast<Eigen::Index>(batch)) = weight * part;
    meter_factor(k) = weight * reading.volume;
    meter_temperature(k) = weight * moves.meter_temperature;
    // The whole content the tank holds, its run's heel too, grows with the heel factor.
    const double content = weight * (reading.volume + heel * reading.heel_factor);
    tank_temperature(k) = content * moves.tank_temperature;
    shell(k) = content * moves.shell_expansion;
  }
  std::vector<InputPart> parts{level_part(fit, sensitivity, level_noise, result)};
  // `u` in the setting's unit, `per_unit` the changes' unit in it.
  const auto add = [&](FillSetting input, double u, double per_unit, const Matrix& changes) {
    if (u > 0) parts.push_back({input, u, covariance_of(sensitivity, changes, u / per_unit)});
  };
  add(FillSetting::meter_uncertainty, inputs.meter_pct, 100, batches);
  add(FillSetting::meter_factor_uncertainty, inputs.meter_factor_pct, 100, meter_factor);
  add(FillSetting::meter_temperature_uncertainty, inputs.meter_temperature, 1, meter_temperature);
  add(FillSetting::tank_temperature_uncertainty, inputs.tank_temperature, 1, tank_temperature);
  add(FillSetting::shell_expansion_uncertainty, inputs.shell_expansion, 1, shell);
  return parts;
}

// The derivative of the fitted tank's volume at `level` by each unknown, by central differences
// of a millionth of the unknown's size (of 1 for one near 0): the volume keeps about twelve
// digits, the derivative six, more than an uncertainty needs.
Eigen::VectorXd volume_gradient(const FitSensitivity& sensitivity, double level) {
  const std::size_t n = sensitivity.unknowns.size();
  Eigen::VectorXd gradient(static_cast<Eigen::Index>(n));
  std::vector<double> moved = sensitivity.unknowns;
  for (std::size_t j = 0; j < n; ++j) {
    const double step = 1e-6 * std::max(std::abs(sensitivity.unknowns[j]), 1.0);
    moved[j] = sensitivity.unknowns[j] + step;
    const double ahead = sensitivity.volume_with(moved, level);
    moved[j] = sensitivity.unknowns[j] - step;
    const double behind = sensitivity.volume_with(moved, level);
    moved[j] = sensitivity.unknowns[j];
    gradient(static_cast<Eigen::Index>(j)) = (ahead - behind) / (2 * step);
  }
  return gradient;
}

double variance(const std::vector<InputPart>& parts, const Eigen::VectorXd& gradient) {
  double sum = 0;
  for (const InputPart& part : parts) sum += gradient.dot(part.covariance * gradient);
  return sum;
}

double expanded(const std::vector<InputPart>& parts, const Eigen::VectorXd& gradient) {
  return coverage_factor * std::sqrt(variance(parts, gradient));
}

}  // namespace

TableUncertainty table_uncertainty(const CorrectedLog& corrected, const Fit& fit,
                                   double level_noise, const analysis::VolumeCurve& curve,
                                   const FittedTable& table, const UncertaintyInputs& inputs) {
  TableUncertainty result;
  const FitSensitivity& sensitivity = *fit.sensitivity;
  const std::vector<InputPart> parts =
      input_parts(corrected, fit, sensitivity, level_noise, inputs, result);

  for (std::size_t j = 0; j < fit.parameters.size(); ++j) {
    Eigen::VectorXd unit = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(fit.parameters.size()));
    unit(static_cast<Eigen::Index>(j)) = fit.parameters[j].name == "angle" ? 1 / degree : 1;
    result.parameters.push_back(expanded(parts, unit));
  }

  const double zero = curve.volume(curve.h1), span = curve.volume(curve.h2) - zero;
  const Eigen::VectorXd zero_gradient = volume_gradient(sensitivity, curve.h1);
  const Eigen::VectorXd span_gradient = volume_gradient(sensitivity, curve.h2) - zero_gradient;
  result.zero = expanded(parts, zero_gradient);
  result.span = expanded(parts, span_gradient);
  // Each row's Output (V - ZERO) / SPAN, and its derivatives.
  std::vector<Eigen::VectorXd> outputs;
  for (const TableRow& row : table.table.rows) {
    const double level = curve.h1 + (curve.h2 - curve.h1) * row.input;
    const Eigen::VectorXd volume = volume_gradient(sensitivity, level);
    const double output = (curve.volume(level) - zero) / span;
    outputs.push_back((volume - zero_gradient - output * span_gradient) / span);
    const double volume_u = expanded(parts, volume);
    result.rows.push_back({expanded(parts, outputs.back()), volume_u, volume_u / span * 100});
  }
  // Between two rows the instrument's Output is their mean at the middle, and no less certain
  // anywhere between than there or at the rows.
  std::size_t least_certain = 0;
  double largest = 0;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const double at_row = result.rows[k].output;
    if (at_row > result.rows[least_certain].output) least_certain = k;
    largest = std::max(largest, at_row);
    if (k + 1 < outputs.size())
      largest = std::max(largest, expanded(parts, (outputs[k] + outputs[k + 1]) / 2));
  }
  result.largest_pct = largest * 100;

  if (!outputs.empty()) {
    const Eigen::VectorXd& worst = outputs[least_certain];
    const double total = variance(parts, worst);
    for (const InputPart& part : parts)
      result.budget.push_back({part.input, part.standard_uncertainty,
                               total > 0 ? worst.dot(part.covariance * worst) / total * 100 : 0});
  }
  return result;
}

}  // namespace fillmap::fill
