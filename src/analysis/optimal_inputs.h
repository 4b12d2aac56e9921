#pragma once
// Where to put a table's points so that the instrument's straight lines stray least from a curve.

#include <vector>

#include "analysis/sampled_curve.h"

namespace fillmap::analysis {

// The Inputs of a table of N points, on the printed steps: 0 and 1 at the ends, strictly
// increasing, placed so that the largest error of the lines through the curve's printed Outputs
// is the smallest any choice of steps gives (no larger than with even Inputs): among places of
// about the same error, those whose printed Outputs round favourably.
std::vector<double> optimal_inputs(const SampledCurve& curve, int point_count);

}  // namespace fillmap::analysis
