#pragma once
// What the window's Chart page shows about the last calculation, ready to draw: the check of a
// table beside the true tank, its figures in words, and, when the user asks for exact volumes or
// optimal Inputs, that other table with its captions and titles.

#include <optional>
#include <string>
#include <vector>

#include "analysis/check.h"
#include "analysis/check_words.h"

namespace fillmap::analysis {

struct ChartContent {
  Check check;
  CheckWords words;
  // The kind of the table checked; whether that is another table than the specified one, and
  // that table.
  TableKind kind;
  bool other_table = false;
  Calculation other;
  // Why the specified table is refused, when the instrument's model cannot resolve it; empty when
  // it passed.
  std::string refusal;
};

// The tank of the specified table, a calculation whose tank is known, with dished ends of `ends`;
// the table of `kind` with as many points as the specified one. A kind other than the
// instrument's model on even Inputs is made as the other table; where the instrument's model
// cannot resolve the specified table, the other table has true volumes.
ChartContent chart_content(const Calculation& specified, const std::optional<Ends>& ends,
                           TableKind kind);

// One of the Chart page's two charts, ready to draw: what it shows in words for a screen reader,
// its axes' titles and its series, the first drawn underneath. Only the series' points come from
// the check: the page words its charts before it has one.
struct ChartSeries {
  std::string name;
  std::vector<Point> points;
};
struct Chart {
  std::string description;
  std::string input_title;
  std::string value_title;
  std::vector<ChartSeries> series;
};
// The table's normalized Output against the Input: the true curve, the instrument's lines and
// the table's points.
Chart output_chart(const Check& check);
// The instrument's error across the level in % of span, and its largest value.
Chart error_chart(const Check& check);

// What the charts read off at one Input for their readout, which follows the user's pointer or
// keys: the values the charts have there.
struct Reading {
  double input = 0;
  std::optional<double> true_output;
  std::optional<double> instrument_output;
  std::optional<double> error_pct;
};
// The readout's lines, "Input 0.412", "True Output 0.3830", "Instrument's Output 0.3851",
// "Error -0.213 %", the Outputs to a digit finer than the table prints them; a line for each value
// there is.
std::vector<std::string> readout_words(const Reading& reading);

// The specified table's ZERO and SPAN beside the true tank's:
// "The table: Zero = 0.000, Span = 35.605\nThe true tank: Zero = 0.054, Span = 35.497".
std::string zero_span_words(const Calculation& specified, const Check& check);
// "The other table: Zero = 0.054, Span = 35.497"
std::string other_table_words(const ChartContent& content);
// Which table the other table is, in the words of the page's choices, as its report says it
// under the tank's name: "Table from the exact geometry, optimal Inputs, ends DIN 28011". `ends`
// is the Ends list's choice as the page shows it, empty for a tank without ends to choose.
std::string other_table_title(TableKind kind, const std::string& ends);

}  // namespace fillmap::analysis
