#pragma once
// What the window's Chart page shows about the last calculation, ready to draw: the check of a
// table beside the true tank, its figures in words, and, when the user asks for exact volumes or
// optimal Inputs, that other table with its captions and titles.

#include <string>
#include <vector>

#include "analysis/check.h"
#include "analysis/check_words.h"

namespace fillmap::analysis {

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
ChartContent chart_content(const Calculation& specified, ShallowEnds ends, TableKind kind);

}  // namespace fillmap::analysis
