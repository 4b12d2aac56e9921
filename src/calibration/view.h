#pragma once
// What the calculation does to the window it runs in, in order: the pages it switches, the field
// it focuses, the beep and the error box, the ZERO and SPAN captions and the grid's column titles.
// The main window implements it with its widgets and the tests with a recorder. Front ends
// without a window take the calculation's outcome as a value instead (calibration.h).

#include <string>

#include "calibration/tank_texts.h"

namespace fillmap {

enum class Page { input, output };

class CalculationView {
 public:
  virtual ~CalculationView() = default;

  // Makes a page the active one without raising the page-change event.
  virtual void set_active_page(Page page) = 0;
  virtual void focus_field(ParameterField field) = 0;
  virtual void beep() = 0;
  // The modal error box: title "Error", the error icon, the message and one "OK" button.
  virtual void show_error(const std::string& message) = 0;

  virtual void set_zero_caption(const std::string& caption) = 0;
  virtual void set_span_caption(const std::string& caption) = 0;
  // The title of the grid column at `position` (0 is the first column).
  virtual void set_column_title(int position, const std::string& title) = 0;
};

}  // namespace fillmap
