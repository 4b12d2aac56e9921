#pragma once
// The report's preview window: zoom, page navigation, page set-up and printing, and "Save as
// PDF..." to write the same page to a file.

class QWidget;

namespace fillmap {

class Report;

// Shows the report in a preview window and returns when that window closes. The window is not
// modal: the rest of the program stays usable meanwhile. Every time the preview or a printout
// draws the report, it walks the data set again and shows the current time. "Save as PDF..."
// asks for the file name and reports a file it cannot write through the dialogs in force.
void preview_report(const Report& report, QWidget* parent);

}  // namespace fillmap
