#pragma once
// The core's texts as the window and the reports show them: the core keeps UTF-8 in
// std::string, Qt keeps UTF-16 in QString. Named apart from the `text` of a chart's or a report
// band's cell, which it is often written beside.

#include <QString>
#include <string>

namespace fillmap {

inline QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace fillmap
