#pragma once
// The fonts and the column places of the calibration report, which the fill report keeps so that
// the two read alike.

#include <QFont>

#include "platform/qt/report_engine.h"

namespace fillmap {

// Liberation Sans and Liberation Serif have the widths of Arial and Times New Roman, for which
// the layout's millimetres were made.
QFont arial(int points, bool is_bold = false);
QFont times_new_roman(int points, bool is_bold);

// The report's base font.
QFont base_font();

inline constexpr bool bold = true;

// A column title: centred in its box, wrapped at spaces onto a second line when it is too wide.
ElementPlace column_title(qreal left, qreal width);

// A value of a record, right-aligned so that every value ends at the box's right edge.
ElementPlace column_value(qreal left, qreal width);

}  // namespace fillmap
