#include "analysis/chart_content.h"

#include <cmath>
#include <sstream>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"
#include "platform/dataset.h"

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

// Collects the other table's captions and column titles. The table reads its fields through
// the TankCheck, never through this view, which has none to offer.
class OtherTableView : public CalculationView {
 public:
  explicit OtherTableView(ChartContent& content) : content_(content) {
    for (const TableColumn& column : table_columns)
      content_.other_columns.emplace_back(column.title);
  }

  std::string field_text(ParameterField) override { return {}; }
  int size_unit_index() override { return -1; }
  std::string size_unit_text() override { return {}; }
  int volume_unit_index() override { return -1; }
  std::string volume_unit_text() override { return {}; }
  void set_active_page(Page) override {}
  void focus_field(ParameterField) override {}
  void beep() override {}
  void show_error(const std::string&) override {}
  void set_zero_caption(const std::string& caption) override {
    content_.other_zero_caption = caption;
  }
  void set_span_caption(const std::string& caption) override {
    content_.other_span_caption = caption;
  }
  void set_column_title(int position, const std::string& title) override {
    content_.other_columns.at(static_cast<std::size_t>(position)) = title;
  }

 private:
  ChartContent& content_;
};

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

ChartContent chart_content(CalculationView& fields, exact::ShallowEnds ends, TableKind kind,
                           TDataSet& table, TDataSet& other, TDataSet& scratch) {
  const TankCheck tank(fields, ends);
  ChartContent content;
  content.other_table = kind.model != Model::instrument || kind.spacing != Spacing::even;
  TDataSet* checked = &table;
  if (content.other_table) {
    // The specified table holds N + 2 rows: the two ends and N points.
    const int point_count = table.RecordCount() - 2;
    OtherTableView view(content);
    tank.make_table(view, other, kind, point_count);
    checked = &other;
  }
  content.check = tank.check(*checked, kind, scratch);
  content.words = check_words(content.check);
  return content;
}

}  // namespace fillmap::analysis
