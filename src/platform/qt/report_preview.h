#pragma once
// The report's preview window: zoom, page navigation, page set-up and printing, and "Save as
// PDF..." to write the same page to a file.

class QString;
class QWidget;

namespace fillmap {

class Report;

// Shows the report in a preview window and returns when that window closes. The window is not
// modal: the rest of the program stays usable meanwhile. Every time the preview or a printout
// draws the report, it walks the data set again and shows the current time. "Save as PDF..."
// asks for the file name, offering `name`.pdf, and reports a file it cannot write through the
// dialogs in force; a printout goes out under `name` too.
void preview_report(const Report& report, QWidget* parent, const QString& name);

}  // namespace fillmap
