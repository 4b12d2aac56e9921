#include "analysis/chart_content.h"

#include <cmath>
#include <sstream>

#include "calibration/calibration.h"
#include "platform/conversions.h"

namespace fillmap::analysis {

namespace {

std::string error_sentence(const char* name, const LargestError& error) {
  return std::string("Largest ") + name + " error: " + fixed_text(std::abs(error.error_pct)) +
         " % of span at Input " + fixed_text(error.at_input);
}

// A limit as people write it, "0.5" or "1", with the user's decimal separator.
std::string limit_text(double limit) {
  std::ostringstream text;
  text << limit;
  std::string written = text.str();
  for (char& c : written)
    if (c == '.') c = format_settings().decimal_separator;
  return written;
}

}  // namespace

CheckWords check_words(const Check& check) {
  CheckWords words{error_sentence("model", check.model_error),
                   error_sentence("interpolation", check.interpolation_error),
                   {}};
  for (const Advice& advice : check.points_needed) {
    const std::string limit = "under " + limit_text(advice.limit_pct) + " % of span";
    words.advice.push_back(advice.points
                               ? std::to_string(*advice.points) +
                                     (*advice.points == 1 ? " point keeps" : " points keep") +
                                     " the error " + limit
                               : "No table of up to " + std::to_string(max_points) +
                                     " points keeps the error " + limit);
  }
  return words;
}

ChartContent chart_content(const Calculation& specified, exact::ShallowEnds ends, TableKind kind) {
  const TankCheck tank(specified, ends);
  ChartContent content;
  content.other_table = kind.model != Model::instrument || kind.spacing != Spacing::even;
  if (content.other_table) {
    // The specified table holds N + 2 rows: the two ends and N points.
    const int point_count = static_cast<int>(specified.rows.size()) - 2;
    content.other = tank.make_table(kind, point_count);
  }
  content.check = tank.check(content.other_table ? content.other : specified, kind);
  content.words = check_words(content.check);
  return content;
}

}  // namespace fillmap::analysis
