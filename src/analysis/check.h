#pragma once
// The table beside the true tank: how far each row's Output is from what the tank really holds
// (the model error), how far the instrument's straight lines stray between the rows (the
// interpolation error), how many points the tank needs, and other tables in the same columns:
// volumes from the true geometry, Inputs placed where the lines stray least.
//
// Everything a chart of the fit shows comes ready from here: series, figures and texts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/line_error.h"
#include "analysis/true_tank.h"
#include "calibration/calibration.h"

namespace fillmap::analysis {

// Where a table's Outputs come from, and where its rows stand.
struct TableKind {
  Model model = Model::instrument;
  Spacing spacing = Spacing::even;
};

// The title of the error wherever it is shown beside the table's columns or on a chart.
inline constexpr const char* error_title = "Error (% of span)";

// One row of a table beside the true tank. Input and Output as the table prints them; the true
// Output at the row's height; the Output's error in % of span.
struct RowCheck {
  double input = 0;
  double output = 0;
  double true_output = 0;
  double error_pct = 0;
};

struct Check {
  // The true ZERO and SPAN in the volume unit, as the captions print numbers.
  std::string true_zero;
  std::string true_span;
  std::vector<RowCheck> rows;
  LargestError model_error;           // the row whose Output is furthest from the true one
  LargestError interpolation_error;   // the instrument's lines against the true curve
  std::vector<Advice> points_needed;  // with tables of the same kind, for advice_limits_pct
  LargestError
      optimal_error;  // the lines of a table of as many points, optimal Inputs, true Outputs
  // Chart series: the true Output at every step of the Input; the table's points as printed,
  // which the instrument joins with straight lines; the lines' error at every step in % of span.
  std::vector<Point> true_curve;
  std::vector<Point> table_points;
  std::vector<Point> error_curve;
};

// A tank's volume between the signal heights: `volume` at a height (size units) in any unit,
// `unit_factor` taking it to the volume unit. The curve the instrument's Output stands for is
// its normalized volume: (V(h) - V(h1)) / (V(h2) - V(h1)) at h = h1 + (h2 - h1) Input.
struct VolumeCurve {
  std::function<double(double height)> volume;
  double h1 = 0;
  double h2 = 0;
  double unit_factor = 1;

  double volume_at_input(double input) const { return volume(h1 + (h2 - h1) * input); }
};

// Gives `table`, a calculation of the tank on the Inputs `row_inputs`, the ZERO, SPAN and rows of
// `curve` in place of the instrument's model, in the same columns and formats.
void put_volumes(Calculation& table, const std::vector<float>& row_inputs,
                 const VolumeCurve& curve);

// A table's points as the instrument takes them: Input and Output as printed.
std::vector<Point> printed_points(const Calculation& table);

// The tank of a calculation that passed, and its tables.
class TankCheck {
 public:
  TankCheck(const Calculation& calculated, const std::optional<Ends>& ends);
  TankCheck(const TankCheck&) = delete;  // its curve refers to it
  TankCheck& operator=(const TankCheck&) = delete;

  const TrueTank& tank() const { return tank_; }
  // The true normalized Output against the Input: (V(h) - V(h1)) / (V(h2) - V(h1)).
  const SampledCurve& true_curve() const { return curve_; }

  // The Inputs of the rows of a table of N points.
  std::vector<float> inputs(Spacing spacing, int point_count) const;

  // The table of `kind` and N points with its ZERO and SPAN and column titles, exactly as a
  // calculation gives it, from the texts of the calculated tank.
  Calculation make_table(TableKind kind, int point_count) const;

  // The table of `kind` in `table` beside the true tank; the advice makes tables of every N. A
  // table without rows of points, or with Inputs of another spacing, raises Exception.
  Check check(const Calculation& table, TableKind kind) const;

 private:
  // The table of `kind` on the Inputs of its rows.
  Calculation table_on(TableKind kind, const std::vector<float>& row_inputs) const;

  TankTexts typed_;
  TrueTank tank_;
  VolumeCurve volumes_;  // cubic size units
  double zero_;          // the true volume at h1 and between h1 and h2, cubic size units
  double span_;
  SampledCurve curve_;
};

}  // namespace fillmap::analysis
