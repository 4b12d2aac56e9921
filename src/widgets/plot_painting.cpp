/*
 * Lays out and paints a chart on any QPainter. plot_layout turns the content, the look, the font
 * metrics and an optional zoom into a PlotLayout: the round ticks of both axes, the ranges in
 * view, the width of the value labels and the plot area. paint_plot then reads that layout to draw
 * the grid and axes, the series cut at the layout's clip, and the legend, in that order.
 * PlotLayout::at and point_at are exact inverses, so pixels and values map back and forth the same
 * way everywhere the layout is used.
 */
#include "widgets/plot_painting.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fillmap {

namespace {

// In screen pixels; plot_layout multiplies it by look.pixel, so a device with pixel 2 gets gaps of
// 8 units.
constexpr int gap_pixels = 4;
constexpr double legend_marker = 16;  // the width of a legend's line or the room of its point

// Uses the ticks' decimals, then swaps '.' for the look's separator: 2.5 with one decimal and ','
// gives "2,5".
QString tick_text(double value, const AxisTicks& ticks, QChar decimal_point) {
  if (std::abs(value) < ticks.step * 1e-9) value = 0;  // never "-0.0"
  return QString::number(value, 'f', ticks.decimals).replace(u'.', decimal_point);
}

// The ticks that stand in `range`.
std::vector<double> tick_values(const AxisTicks& ticks, const AxisRange& range) {
  // Rounded, so that a division such as 1 / 0.2, which may come out as 4.999…, still counts 5
  // steps and keeps the last tick.
  const long count = std::lround((ticks.last - ticks.first) / ticks.step);
  const double margin = ticks.step * 1e-9;
  std::vector<double> values;
  for (long i = 0; i <= count; ++i) {
    const double value = ticks.first + static_cast<double>(i) * ticks.step;
    if (value >= range.low - margin && value <= range.high + margin) values.push_back(value);
  }
  return values;
}

AxisRange range_of(const AxisTicks& ticks) { return {ticks.first, ticks.last}; }

// Points that are not finite are skipped. With no finite point, low stays +inf and high -inf, low
// <= high fails, and the default ticks from 0 to 1 are returned.
AxisTicks whole_value_ticks(const QList<PlotSeries>& series) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const PlotSeries& one : series) {
    for (const QPointF& point : one.points) {
      if (!finite(point)) continue;
      low = std::min(low, point.y());
      high = std::max(high, point.y());
    }
  }
  return low <= high ? round_ticks(low, high) : AxisTicks{};
}

// A point is a dot of the series' colour edged in the background's, or a ring of its colour
// round the background's: a point that counts less.
void set_point_pen_and_brush(QPainter& painter, const PlotSeries& series, const PlotLook& look) {
  const bool ring = series.kind == PlotSeries::Kind::rings;
  painter.setPen(QPen(ring ? series.color : look.background, (ring ? 1.5 : 1) * look.pixel));
  painter.setBrush(ring ? look.background : series.color);
}

// Draws `shape` in the painter's pen and brush, cut at `clip`, the painter's clip. Qt's SVG
// writer leaves the clip out of its drawings, so there a shape that crosses the clip is cut here:
// its inside and its stroke's outline, each cut to the clip, are filled in the brush and the
// pen's colour, and a drawing shows what the chart's picture shows.
void draw_clipped(QPainter& painter, const QPainterPath& shape, const QRectF& clip) {
  // The stroke reaches a pen's width beyond the path's control points, so a line close to the edge
  // counts as crossing it.
  const QPen pen = painter.pen();
  const double reach = pen.style() == Qt::NoPen ? 0 : pen.widthF();
  const QRectF drawn = shape.controlPointRect().adjusted(-reach, -reach, reach, reach);
  // Any engine but the SVG writer honours the painter's clip, and a shape wholly inside needs no
  // cut.
  if (painter.paintEngine()->type() != QPaintEngine::SVG || clip.contains(drawn))
    return painter.drawPath(shape);
  // A shape wholly outside the clip draws nothing.
  if (!clip.intersects(drawn)) return;
  QPainterPath inside;
  inside.addRect(clip);
  if (painter.brush().style() != Qt::NoBrush)
    painter.fillPath(shape.intersected(inside), painter.brush());
  if (pen.style() != Qt::NoPen)
    painter.fillPath(QPainterPathStroker(pen).createStroke(shape).intersected(inside), pen.brush());
}

void paint_grid_and_axes(QPainter& painter, const PlotLayout& layout, const PlotContent& content,
                         const PlotLook& look) {
  const int gap = layout.gap;
  const int line = layout.line;
  const QRect& area = layout.area;
  QColor grid = look.text;
  // The grid is faint (alpha 40), the frame drawn below is stronger (alpha 120), and both take
  // their colour from the text.
  grid.setAlpha(40);
  painter.setPen(QPen(grid, look.pixel));
  for (const double value : layout.across_values) {
    // The y given is ignored: only the x of the tick matters for a vertical line.
    const double x = layout.at({value, layout.up.first}).x();
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
  for (const double value : layout.up_values) {
    const double y = layout.at({layout.across.first, value}).y();
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  QColor frame = look.text;
  frame.setAlpha(120);
  painter.setPen(QPen(frame, look.pixel));
  painter.drawRect(area);

  painter.setPen(look.text);
  for (const double value : layout.across_values) {
    const double x = layout.at({value, layout.up.first}).x();
    // Each label is centred on its tick in a box as wide as the area, so a long label is not cut.
    painter.drawText(QRectF(x - area.width() / 2.0, area.bottom() + gap, area.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     tick_text(value, layout.across, look.decimal_point));
  }
  for (const double value : layout.up_values) {
    const double y = layout.at({layout.across.first, value}).y();
    painter.drawText(
        QRectF(area.left() - gap - layout.label_width, y - line / 2.0, layout.label_width, line),
        Qt::AlignRight | Qt::AlignVCenter, tick_text(value, layout.up, look.decimal_point));
  }
  // The Input title stands one line below the tick labels, a gap apart.
  painter.drawText(QRect(area.left(), area.bottom() + gap + line + gap, area.width(), line),
                   Qt::AlignHCenter | Qt::AlignTop, content.input_title);
  painter.save();
  // The value title is turned a quarter turn counterclockwise about a point one gap inside the
  // left edge, at the area's middle height; a box centred on 0 then centres it along the area.
  painter.translate(layout.bounds.left() + gap, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, 0, area.height(), line),
                   Qt::AlignHCenter | Qt::AlignTop, content.value_title);
  painter.restore();
}

// The series, the first underneath.
void paint_series(QPainter& painter, const PlotLayout& layout, const PlotContent& content,
                  const PlotLook& look) {
  painter.save();
  // The clip is set here and also handed to draw_clipped, because the SVG writer drops it.
  painter.setClipRect(layout.clip);
  const QRectF clip(layout.clip);
  for (const PlotSeries& one : content.series) {
    QPolygonF drawn;
    for (const QPointF& point : one.points)
      if (finite(point)) drawn << layout.at(point);
    QPainterPath shape;
    switch (one.kind) {
      case PlotSeries::Kind::line:
        painter.setPen(QPen(one.color, one.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        shape.addPolygon(drawn);
        draw_clipped(painter, shape, clip);
        break;
      case PlotSeries::Kind::area:
        painter.setPen(Qt::NoPen);
        painter.setBrush(one.color);
        shape.addPolygon(drawn);
        // The area is filled inside the polygon, closed back to its first point.
        shape.closeSubpath();
        draw_clipped(painter, shape, clip);
        break;
      case PlotSeries::Kind::points:
      case PlotSeries::Kind::rings:
        set_point_pen_and_brush(painter, one, look);
        for (const QPointF& point : drawn) {
          QPainterPath dot;
          // size is a diameter, so the radius is half of it.
          dot.addEllipse(point, one.size / 2, one.size / 2);
          draw_clipped(painter, dot, clip);
        }
        break;
    }
  }
  painter.restore();
}

// The series' names in a row along the bottom, each after its line or point.
void paint_legend(QPainter& painter, const PlotLayout& layout, const PlotContent& content,
                  const PlotLook& look) {
  const int gap = layout.gap;
  const int line = layout.line;
  const double marker = legend_marker * look.pixel;
  double legend_width = 0;
  for (const PlotSeries& one : content.series)
    legend_width += marker + gap + layout.metrics.horizontalAdvance(one.name) + 3 * gap;
  const QRectF bounds(layout.bounds);
  // Adding back the last entry's trailing 3 gaps centres the visible row in the bounds.
  double x = bounds.left() + (bounds.width() - legend_width + 3 * gap) / 2.0;
  // The middle of the legend's line, one gap above the bottom of the bounds.
  const double middle = bounds.bottom() - gap - line / 2.0;
  const double inset = 2 * look.pixel;
  for (const PlotSeries& one : content.series) {
    switch (one.kind) {
      case PlotSeries::Kind::line:
        painter.setPen(
            QPen(one.color, std::min(one.size, 4 * look.pixel), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x + inset, middle), QPointF(x + marker - inset, middle));
        break;
      case PlotSeries::Kind::area:
        painter.setPen(Qt::NoPen);
        painter.setBrush(one.color);
        painter.drawRect(QRectF(x + inset, middle - line / 4.0, marker - 2 * inset, line / 2.0));
        break;
      case PlotSeries::Kind::points:
      case PlotSeries::Kind::rings: {
        set_point_pen_and_brush(painter, one, look);
        // Capped so that a large point stays within its marker's room.
        const double radius = std::min(one.size / 2, marker / 2 - inset);
        painter.drawEllipse(QPointF(x + marker / 2, middle), radius, radius);
        break;
      }
    }
    painter.setPen(look.text);
    const int name_width = layout.metrics.horizontalAdvance(one.name);
    painter.drawText(QRectF(x + marker + gap, middle - line / 2.0, name_width, line),
                     Qt::AlignLeft | Qt::AlignVCenter, one.name);
    x += marker + gap + name_width + 3 * gap;
  }
}

}  // namespace

bool finite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

AxisTicks round_ticks(double low, double high) {
  // Infinite or NaN ends give the default ticks from 0 to 1 in steps of 0.2.
  if (!(std::isfinite(low) && std::isfinite(high))) return {};
  if (high < low) std::swap(low, high);
  // A range without width is shown around its value.
  if (!(high - low > 1e-12 * std::max(std::abs(low), std::abs(high)))) {
    // A range of 0 widens to -1..1; any other single value widens by a tenth of itself each way,
    // so 50 gives 45..55.
    const double margin = low == 0 ? 1 : std::abs(low) / 10;
    low -= margin;
    high += margin;
  }
  // A fifth of the range, taken as high/5 - low/5 so that huge opposite ends do not overflow. For
  // 0..7, raw is 1.4 and the exponent is 0; 1 is too small and 2 fits, so the step is 2 and the
  // ticks run from 0 to 8 with no decimals.
  const double raw = high / 5 - low / 5;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  double factor = 10;
  for (const double round : {1.0, 2.0, 2.5, 5.0}) {
    if (round * std::pow(10.0, exponent) >= raw * (1 - 1e-9)) {
      factor = round;
      break;
    }
  }
  // No round factor reached raw, as with raw 6 at exponent 0, so the step becomes the next power
  // of ten, here 10.
  if (factor == 10) {
    factor = 1;
    ++exponent;
  }
  AxisTicks ticks;
  ticks.step = factor * std::pow(10.0, exponent);
  // A tick within a billionth of a step of the range's end is that end.
  ticks.first = std::floor(low / ticks.step + 1e-9) * ticks.step;
  ticks.last = std::ceil(high / ticks.step - 1e-9) * ticks.step;
  // A step of 0.25 (factor 2.5, exponent -1) needs two decimals, one more than its exponent gives.
  ticks.decimals = std::max(0, -exponent + (factor == 2.5 ? 1 : 0));
  // Catches steps or ends that overflow, and a span that rounding has left empty.
  if (!(std::isfinite(ticks.first) && std::isfinite(ticks.last) && ticks.last > ticks.first))
    return {};
  return ticks;
}

AxisRange whole_values(const QList<PlotSeries>& series) {
  return range_of(whole_value_ticks(series));
}

// A linear map. The y axis is turned over because pixel rows grow downward. A range of zero width
// would divide by zero.
QPointF PlotLayout::at(const QPointF& point) const {
  return QPointF(
      area.left() + (point.x() - inputs.low) / (inputs.high - inputs.low) * area.width(),
      area.bottom() - (point.y() - values.low) / (values.high - values.low) * area.height());
}

QPointF PlotLayout::point_at(const QPointF& pixel) const {
  return QPointF(
      inputs.low + (pixel.x() - area.left()) / area.width() * (inputs.high - inputs.low),
      values.low + (area.bottom() - pixel.y()) / area.height() * (values.high - values.low));
}

// A zoomed chart shows just what was zoomed into, with round ticks inside it.
std::optional<PlotLayout> plot_layout(const PlotContent& content, const PlotLook& look,
                                      const QFontMetrics& metrics, const QRect& bounds,
                                      const std::optional<PlotZoom>& zoom) {
  PlotLayout layout{metrics, bounds};
  // The gap is scaled by the look's pixel and rounded to whole units.
  const int gap = layout.gap = static_cast<int>(std::lround(gap_pixels * look.pixel));
  const int line = layout.line = metrics.height();
  // A zoomed chart shows exactly the zoomed ranges, and its ticks only where they fall inside
  // them.
  if (zoom) {
    layout.across = round_ticks(zoom->inputs.low, zoom->inputs.high);
    layout.up = round_ticks(zoom->values.low, zoom->values.high);
    layout.inputs = zoom->inputs;
    layout.values = zoom->values;
  } else {
    layout.across = round_ticks(content.inputs.low, content.inputs.high);
    layout.up = whole_value_ticks(content.series);
    layout.inputs = content.inputs;
    // The whole chart's values run from the first round tick to the last, so the area begins and
    // ends on a tick.
    layout.values = range_of(layout.up);
  }
  layout.across_values = tick_values(layout.across, layout.inputs);
  layout.up_values = tick_values(layout.up, layout.values);
  // The widest value label sets the room on the left.
  for (const double value : layout.up_values)
    layout.label_width =
        std::max(layout.label_width,
                 metrics.horizontalAdvance(tick_text(value, layout.up, look.decimal_point)));
  // The last Input label stands out right of the area by half its width.
  const int label_out =
      metrics.horizontalAdvance(tick_text(layout.inputs.high, layout.across, look.decimal_point)) /
      2;
  // Below the area: a gap, the Input labels, a gap, the Input title, the legend line when shown,
  // and a final gap.
  const int below = gap + line + gap + line + (content.legend ? gap + line : 0) + gap;
  // On the left: a gap, the turned value title, a gap, the labels and a gap. At the top, half a
  // line, so that the top value label, centred on its tick, fits.
  layout.area = QRect(QPoint(bounds.left() + gap + line + gap + layout.label_width + gap,
                             bounds.top() + gap + line / 2),
                      QPoint(bounds.right() - label_out - gap, bounds.bottom() - below));
  // Smaller than two lines of text in either direction leaves no room for a plot.
  if (layout.area.width() < 2 * line || layout.area.height() < 2 * line) return std::nullopt;
  // On the whole chart, points standing on the area's edge may reach two gaps beyond it before
  // they are cut.
  layout.clip = zoom ? layout.area : layout.area.adjusted(-gap * 2, -gap * 2, gap * 2, gap * 2);
  return layout;
}

void paint_plot(QPainter& painter, const PlotLayout& layout, const PlotContent& content,
                const PlotLook& look) {
  painter.save();
  // Grid and axes first, so that the series draw over them and the legend comes last. Saving and
  // restoring leaves the caller's painter as it was.
  painter.setRenderHint(QPainter::Antialiasing);
  paint_grid_and_axes(painter, layout, content, look);
  paint_series(painter, layout, content, look);
  if (content.legend) paint_legend(painter, layout, content, look);
  painter.restore();
}

}  // namespace fillmap
