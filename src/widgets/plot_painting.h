#pragma once
// A chart's picture on any painter: lines, points and shaded areas over an Input, the values up
// on round-number ticks, both axes titled and, when asked, a legend below. The chart widget
// paints it on the screen and into its copies and files, and a printed report paints it on its
// page, each in its own colours and at its own scale.

#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace fillmap {

// Ticks on round numbers (1, 2, 2.5 or 5 times a power of ten apart) from `first` to `last`,
// taking in a range from low to high in about five steps.
struct AxisTicks {
  double first = 0;
  double last = 1;
  double step = 0.2;
  int decimals = 1;  // the digits after the decimal separator that tell the ticks apart
};
AxisTicks round_ticks(double low, double high);

// A stretch of an axis, from `low` to `high`.
struct AxisRange {
  double low = 0;
  double high = 1;
  bool operator==(const AxisRange&) const = default;
};

struct PlotSeries {
  // A line through the points; each point a dot, or a ring for points that count less; an area
  // shaded inside the polygon of the points, which the readout passes over.
  enum class Kind { line, points, rings, area };
  QString name;
  Kind kind = Kind::line;
  QColor color;
  double size = 2;  // a line's width, a point's diameter, in the painter's units
  QList<QPointF> points;
};

// Whether a point stands anywhere on a chart: one that does not breaks its line.
bool finite(const QPointF& point);

// What a chart shows: the series, the first underneath, over the whole Input, titled, and a
// legend naming the series when `legend` is set.
struct PlotContent {
  QList<PlotSeries> series;
  QString input_title;
  QString value_title;
  bool legend = false;
  AxisRange inputs;
};

// The whole chart's values: round ticks that take in every series' values.
AxisRange whole_values(const QList<PlotSeries>& series);

// What of a chart is in view when it is zoomed.
struct PlotZoom {
  AxisRange inputs;
  AxisRange values;
};

// How a chart is drawn on its device: its colours, its decimal separator, and the size of a
// screen's pixel in the painter's units, of which its gaps and thin lines are so many.
struct PlotLook {
  QColor text = Qt::black;        // the ticks, the titles, the frame and the grid
  QColor background = Qt::white;  // round and inside the points
  QChar decimal_point = u'.';
  double pixel = 1;
};

// Where everything of a chart stands in its bounds: the ticks of both axes, the width of the
// value labels, and the plot area, with the value title and labels to its left, the Input labels
// and title and the legend below, room above and right for the labels that stand out at its
// corners.
struct PlotLayout {
  QFontMetrics metrics;  // of the labels, titles and legend
  QRect bounds;
  int gap = 4;         // between the parts
  int line = 0;        // the height of a line of text
  AxisTicks across{};  // the Input
  AxisTicks up{};
  AxisRange inputs{};  // in view
  AxisRange values{};
  std::vector<double> across_values{};  // the ticks in view
  std::vector<double> up_values{};
  int label_width = 0;
  QRect area{};
  // Where the series are cut: on the whole chart points may stand half over the area's edge; a
  // zoomed chart's lines go on beyond it, and everything is cut at the edge.
  QRect clip{};

  // Where the Input and value `point` is drawn, and the Input and value drawn at `pixel`.
  QPointF at(const QPointF& point) const;
  QPointF point_at(const QPointF& pixel) const;
};

// The chart's layout in `bounds`, whole or zoomed, its text measured by `metrics`; none when the
// bounds are too small for a plot area.
std::optional<PlotLayout> plot_layout(const PlotContent& content, const PlotLook& look,
                                      const QFontMetrics& metrics, const QRect& bounds,
                                      const std::optional<PlotZoom>& zoom = std::nullopt);

// Paints the chart as laid out, smoothed: the grid and axes, the series and the legend, in the
// painter's font. The painter is left as it was.
void paint_plot(QPainter& painter, const PlotLayout& layout, const PlotContent& content,
                const PlotLook& look);

}  // namespace fillmap
