/*
 * Builds the fonts and the column boxes that both reports lay out with. Each font goes through one
 * helper that sets its family, size and weight.
 */
#include "report/report_style.h"

namespace fillmap {

namespace {

QFont report_font(const char* family, int points, bool is_bold) {
  QFont font(family);
  font.setPointSize(points);
  font.setBold(is_bold);
  return font;
}

}  // namespace

QFont arial(int points, bool is_bold) { return report_font("Liberation Sans", points, is_bold); }

QFont times_new_roman(int points, bool is_bold) {
  return report_font("Liberation Serif", points, is_bold);
}

// Ten points and not bold, through arial's default.
QFont base_font() { return arial(10); }

ElementPlace column_title(qreal left, qreal width) {
  return in_box(left, 2.12, width, 10.58, Qt::AlignHCenter, true);
}

ElementPlace column_value(qreal left, qreal width) {
  return in_box(left, 0, width, 4.76, Qt::AlignRight, true);
}

}  // namespace fillmap
