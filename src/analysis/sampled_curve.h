#pragma once
// The curve a table's straight lines are measured against, as a function of the Input, 0 to 1,
// so that the true tank and closed forms serve alike; sampled once at every Input a table can
// print.

#include <functional>
#include <vector>

namespace fillmap::analysis {

using Curve = std::function<double(double input)>;

// A point of a table or of a chart series: an Input and the value there.
struct Point {
  double input = 0;
  double value = 0;
};

// The curve at every Input a table can print: 0.000, 0.001, ... 1.000, evaluated once.
class SampledCurve {
 public:
  static constexpr int steps = 1000;

  explicit SampledCurve(Curve curve);

  double operator()(double input) const { return curve_(input); }
  double at_step(int step) const { return samples_[static_cast<std::size_t>(step)]; }
  static double input_at(int step) { return step / static_cast<double>(steps); }
  // The curve as a chart series: one point a step.
  std::vector<Point> series() const;

 private:
  Curve curve_;
  std::vector<double> samples_;
};

// The Output a table prints for a value: three decimals.
double printed(double value);

}  // namespace fillmap::analysis
