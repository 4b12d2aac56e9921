// The curve sampled at every printed Input, and the Outputs a table prints.

#include "analysis/sampled_curve.h"

#include <cmath>
#include <utility>

namespace fillmap::analysis {

SampledCurve::SampledCurve(Curve curve) : curve_(std::move(curve)) {
  samples_.reserve(steps + 1);
  for (int step = 0; step <= steps; ++step) samples_.push_back(curve_(input_at(step)));
}

std::vector<Point> SampledCurve::series() const {
  std::vector<Point> points;
  points.reserve(samples_.size());
  for (int step = 0; step <= steps; ++step) points.push_back({input_at(step), at_step(step)});
  return points;
}

double printed(double value) { return std::round(value * 1000) / 1000; }

}  // namespace fillmap::analysis
