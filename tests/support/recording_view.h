#pragma once
// A view that logs every call of the calculation in order, as "beep", "box <text>",
// "page input", "focus diameter", "zero <caption>", "span <caption>", "title 3 <text>", with the
// texts typed into its fields, and the calculation as the window runs it through such a view.

#include <map>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "calibration/view.h"

namespace fillmap::testing {

inline std::string field_name(ParameterField field) {
  switch (field) {
    case ParameterField::points:
      return "points";
    case ParameterField::diameter:
      return "diameter";
    case ParameterField::length_cyl:
      return "length_cyl";
    case ParameterField::angle:
      return "angle";
    case ParameterField::length_con:
      return "length_con";
    case ParameterField::min_signal:
      return "min_signal";
    case ParameterField::max_signal:
      return "max_signal";
  }
  return "?";
}

class RecordingView : public CalculationView {
 public:
  // The window's start values.
  std::map<ParameterField, std::string> texts = {
      {ParameterField::points, "15"},     {ParameterField::diameter, "10"},
      {ParameterField::length_cyl, ""},   {ParameterField::angle, ""},
      {ParameterField::length_con, ""},   {ParameterField::min_signal, "min"},
      {ParameterField::max_signal, "max"}};
  std::string size_text = size_units[0], volume_text = volume_units[0];
  std::vector<std::string> log;

  void set_active_page(Page page) override {
    log.push_back(page == Page::input ? "page input" : "page output");
  }
  void focus_field(ParameterField field) override { log.push_back("focus " + field_name(field)); }
  void beep() override { log.push_back("beep"); }
  void show_error(const std::string& message) override { log.push_back("box " + message); }
  void set_zero_caption(const std::string& caption) override { log.push_back("zero " + caption); }
  void set_span_caption(const std::string& caption) override { log.push_back("span " + caption); }
  void set_column_title(int position, const std::string& title) override {
    log.push_back("title " + std::to_string(position) + " " + title);
  }
};

// Calculates the tank typed into `view`, of the shape `tank` holds, on `tank`, and shows the
// outcome through `view` and in `table`, as the window does.
inline bool calculate(RecordingView& view, TDataSet& table, TankState& tank) {
  const TankTexts typed{tank.tank_shape, view.texts, view.size_text, view.volume_text, {}};
  const Calculation outcome = fillmap::calculate(typed, {}, tank);
  tank = outcome.tank;
  return show_calculation(view, table, outcome);
}

}  // namespace fillmap::testing
