#pragma once
// Tables on a closed-form curve, for the tests of the straight lines through them: the curve's
// exact values at given Inputs, and the even Inputs of N points.

#include <vector>

#include "analysis/sampled_curve.h"

namespace fillmap::testing {

inline std::vector<analysis::Point> points_on(const analysis::Curve& curve,
                                              const std::vector<double>& inputs) {
  std::vector<analysis::Point> points;
  for (const double input : inputs) points.push_back({input, curve(input)});
  return points;
}

inline std::vector<double> even(int point_count) {
  std::vector<double> inputs;
  for (int k = 0; k <= point_count + 1; ++k) inputs.push_back(k / (point_count + 1.0));
  return inputs;
}

}  // namespace fillmap::testing
