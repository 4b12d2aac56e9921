#pragma once
// What the window's Chart page shows about the last calculation, ready to draw: the check of a
// table beside the true tank, its figures in words, and, when the user asks for volumes from the
// true geometry or optimised Inputs, that other table with its captions and titles.

#include <string>
#include <vector>

#include "analysis/check.h"

namespace fillmap::analysis {

// The check's figures as sentences, numbers written as the window writes numbers.
struct CheckWords {
  std::string model_error;          // "Largest model error: 0.041 % of span at Input 0.969"
  std::string interpolation_error;  // "Largest interpolation error: 0.267 % of span at ..."
  // One sentence for each of advice_limits_pct: "11 points keep the error under 0.5 % of span",
  // or that no table of up to 25 points does.
  std::vector<std::string> advice;
};
CheckWords check_words(const Check& check);

struct ChartContent {
  Check check;
  CheckWords words;
  // Whether the check is of another table than the specified one, and that table.
  bool other_table = false;
  Calculation other;
};

// The tank of the specified table, a calculation that passed, with shallow ends of `ends`; the
// table of `kind` with as many points as the specified one. A kind other than the instrument's
// model on even Inputs is made as the other table.
ChartContent chart_content(const Calculation& specified, exact::ShallowEnds ends, TableKind kind);

}  // namespace fillmap::analysis
