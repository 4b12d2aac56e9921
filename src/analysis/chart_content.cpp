/*
 * Builds what the Chart page draws from a calculation. chart_content sets up a TankCheck on the
 * specified table's tank, makes the other table when the chosen kind differs from instrument and
 * even, and checks whichever table applies. output_chart and error_chart only take series from
 * that Check, and the remaining helpers turn the Check's and the tables' ZERO, SPAN and readings
 * into captions.
 */
#include "analysis/chart_content.h"

#include "calibration/table_description.h"
#include "platform/conversions.h"

namespace fillmap::analysis {

ChartContent chart_content(const Calculation& specified, const std::optional<Ends>& ends,
                           TableKind kind) {
  const TankCheck tank(specified, ends);
  ChartContent content;
  // A failed calculation keeps its message and is switched to exact volumes, which makes
  // other_table true below, so the page still checks a table of true volumes. For example,
  // instrument and even become exact and even.
  if (specified.failure) {
    content.refusal = specified.failure->message;
    kind.model = Model::exact;
  }
  content.kind = kind;
  // Only the instrument's model on even Inputs is the specified table itself; every other kind is
  // made anew.
  content.other_table = kind.model != Model::instrument || kind.spacing != Spacing::even;
  if (content.other_table) {
    // The specified table holds N + 2 rows: the two ends and N points.
    const int point_count = static_cast<int>(specified.rows.size()) - 2;
    content.other = tank.make_table(kind, point_count);
  }
  // The check always runs on the table the page shows: the other one when it was made, else the
  // specified one.
  content.check = tank.check(content.other_table ? content.other : specified, kind);
  content.words = check_words(content.check);
  return content;
}

namespace {

std::string zero_and_span(const std::string& zero, const std::string& span) {
  return "Zero = " + zero + ", Span = " + span;
}

}  // namespace

Chart output_chart(const Check& check) {
  return {
      "Normalized Output against Input: the tank's true curve, the table's points and the "
      "straight lines the instrument draws between them.",
      table_columns[input_column].title,
      table_columns[output_column].title,
      {{"True curve", check.true_curve},
       {"Instrument's lines", check.table_points},
       {"Table's points", check.table_points}}};
}

Chart error_chart(const Check& check) {
  return {
      "The instrument's error against the true tank across the level, in % of span, with "
      "its largest value marked.",
      table_columns[input_column].title,
      error_title,
      {{"Instrument's error", check.error_curve},
       {"Largest error",
        {{check.interpolation_error.at_input, check.interpolation_error.error_pct}}}}};
}

std::vector<std::string> readout_words(const Reading& reading) {
  std::vector<std::string> words = {"Input " + fixed_text(reading.input)};
  const auto add = [&words](const char* name, const std::optional<double>& value, int digits,
                            const char* unit) {
    // Absent values add no line; Outputs get 4 decimals and the error 3.
    if (value) words.push_back(std::string(name) + ' ' + FloatToStrF(*value, 7, digits) + unit);
  };
  add("True Output", reading.true_output, 4, "");
  add("Instrument's Output", reading.instrument_output, 4, "");
  add("Error", reading.error_pct, 3, " %");
  return words;
}

std::string zero_span_words(const Calculation& specified, const Check& check) {
  return "The table: " + zero_and_span(specified.zero, specified.span) +
         "\nThe true tank: " + zero_and_span(check.true_zero, check.true_span);
}

std::string other_table_words(const ChartContent& content) {
  return "The other table: " + zero_and_span(content.other.zero, content.other.span);
}

std::string other_table_title(TableKind kind, const std::string& ends) {
  const std::string title = std::string("Table from the ") + label_of(model_choices, kind.model) +
                            ", " + label_of(spacing_choices, kind.spacing) + " Inputs";
  // An empty `ends` leaves the title without the ", ends" part.
  return ends.empty() ? title : title + ", ends " + ends;
}

}  // namespace fillmap::analysis
