#include "widgets/plot_view.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace fillmap {

namespace {

constexpr int gap = 4;
constexpr int legend_marker = 16;  // the width of a legend's line or the room of its point

QString tick_text(double value, const AxisTicks& ticks, QChar decimal_point) {
  if (std::abs(value) < ticks.step * 1e-9) value = 0;  // never "-0.0"
  return QString::number(value, 'f', ticks.decimals).replace(u'.', decimal_point);
}

std::vector<double> tick_values(const AxisTicks& ticks) {
  const long count = std::lround((ticks.last - ticks.first) / ticks.step);
  std::vector<double> values;
  for (long i = 0; i <= count; ++i)
    values.push_back(ticks.first + static_cast<double>(i) * ticks.step);
  return values;
}

bool finite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

}  // namespace

AxisTicks round_ticks(double low, double high) {
  if (!(std::isfinite(low) && std::isfinite(high))) return {};
  if (high < low) std::swap(low, high);
  // A range without width is shown around its value.
  if (!(high - low > 1e-12 * std::max(std::abs(low), std::abs(high)))) {
    const double margin = low == 0 ? 1 : std::abs(low) / 10;
    low -= margin;
    high += margin;
  }
  const double raw = high / 5 - low / 5;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  double factor = 10;
  for (const double round : {1.0, 2.0, 2.5, 5.0}) {
    if (round * std::pow(10.0, exponent) >= raw * (1 - 1e-9)) {
      factor = round;
      break;
    }
  }
  if (factor == 10) {
    factor = 1;
    ++exponent;
  }
  AxisTicks ticks;
  ticks.step = factor * std::pow(10.0, exponent);
  // A tick within a billionth of a step of the range's end is that end.
  ticks.first = std::floor(low / ticks.step + 1e-9) * ticks.step;
  ticks.last = std::ceil(high / ticks.step - 1e-9) * ticks.step;
  ticks.decimals = std::max(0, -exponent + (factor == 2.5 ? 1 : 0));
  if (!(std::isfinite(ticks.first) && std::isfinite(ticks.last) && ticks.last > ticks.first))
    return {};
  return ticks;
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Reached by Tab and by a click, so that Ctrl+C copies the chart in view.
  setFocusPolicy(Qt::StrongFocus);
}

bool PlotView::write(QIODevice& device, bool svg) {
  if (!svg) return grab().toImage().save(&device, "PNG");
  // The generator writes to a buffer first: it cannot say whether the device took everything.
  QBuffer drawing;
  QSvgGenerator generator;
  generator.setOutputDevice(&drawing);
  generator.setSize(size());
  generator.setViewBox(rect());
  generator.setTitle(accessibleName());
  generator.setDescription(accessibleDescription());
  render(&generator);
  return device.write(drawing.data()) == drawing.data().size();
}

void PlotView::copy() { QGuiApplication::clipboard()->setImage(grab().toImage()); }

void PlotView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Copy chart"), QKeySequence::Copy, this, &PlotView::copy);
  menu.addAction(QStringLiteral("&Save chart as…"), this, &PlotView::saveRequested);
  menu.exec(event->globalPos());
}

void PlotView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy))
    copy();
  else
    QWidget::keyPressEvent(event);
}

void PlotView::plot(QList<PlotSeries> series, const QString& input_title,
                    const QString& value_title, bool legend) {
  series_ = std::move(series);
  input_title_ = input_title;
  value_title_ = value_title;
  legend_ = legend;
  update();
}

void PlotView::setDecimalPoint(QChar point) {
  decimal_point_ = point;
  update();
}

// Where everything of a chart stands at the widget's size: the ticks of both axes, the width of
// the value labels, and the plot area, with the value title and labels to its left, the Input
// labels and title and the legend below, room above and right for the labels that stand out at
// its corners.
struct PlotView::Layout {
  AxisTicks across;  // the Input, 0 to 1
  AxisTicks up;
  int label_width = 0;
  QRect area;

  QPointF at(const QPointF& point) const {
    return QPointF(
        area.left() + (point.x() - across.first) / (across.last - across.first) * area.width(),
        area.bottom() - (point.y() - up.first) / (up.last - up.first) * area.height());
  }
};

std::optional<PlotView::Layout> PlotView::layout() const {
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  Layout layout;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const PlotSeries& one : series_) {
    for (const QPointF& point : one.points) {
      if (!finite(point)) continue;
      low = std::min(low, point.y());
      high = std::max(high, point.y());
    }
  }
  layout.up = low <= high ? round_ticks(low, high) : AxisTicks{};
  for (const double value : tick_values(layout.up))
    layout.label_width = std::max(
        layout.label_width, metrics.horizontalAdvance(tick_text(value, layout.up, decimal_point_)));
  const int below = gap + line + gap + line + (legend_ ? gap + line : 0) + gap;
  layout.area = QRect(
      QPoint(gap + line + gap + layout.label_width + gap, gap + line / 2),
      QPoint(width() - 1 -
                 metrics.horizontalAdvance(tick_text(1, layout.across, decimal_point_)) / 2 - gap,
             height() - 1 - below));
  if (layout.area.width() < 2 * line || layout.area.height() < 2 * line) return std::nullopt;
  return layout;
}

void PlotView::paint_grid_and_axes(QPainter& painter, const Layout& layout) const {
  const int line = QFontMetrics(font()).height();
  const QRect& area = layout.area;
  const std::vector<double> across_values = tick_values(layout.across);
  const std::vector<double> up_values = tick_values(layout.up);
  const QColor text = palette().color(QPalette::Text);
  QColor grid = text;
  grid.setAlpha(40);
  painter.setPen(QPen(grid, 1));
  for (const double value : across_values) {
    const double x = layout.at({value, layout.up.first}).x();
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
  for (const double value : up_values) {
    const double y = layout.at({layout.across.first, value}).y();
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  QColor frame = text;
  frame.setAlpha(120);
  painter.setPen(QPen(frame, 1));
  painter.drawRect(area);

  painter.setPen(text);
  for (const double value : across_values) {
    const double x = layout.at({value, layout.up.first}).x();
    painter.drawText(QRectF(x - area.width() / 2.0, area.bottom() + gap, area.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     tick_text(value, layout.across, decimal_point_));
  }
  for (const double value : up_values) {
    const double y = layout.at({layout.across.first, value}).y();
    painter.drawText(
        QRectF(area.left() - gap - layout.label_width, y - line / 2.0, layout.label_width, line),
        Qt::AlignRight | Qt::AlignVCenter, tick_text(value, layout.up, decimal_point_));
  }
  painter.drawText(QRect(area.left(), area.bottom() + gap + line + gap, area.width(), line),
                   Qt::AlignHCenter | Qt::AlignTop, input_title_);
  painter.save();
  painter.translate(gap, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, 0, area.height(), line),
                   Qt::AlignHCenter | Qt::AlignTop, value_title_);
  painter.restore();
}

// The series, the first underneath; points may stand half over the area's edge.
void PlotView::paint_series(QPainter& painter, const Layout& layout) const {
  painter.save();
  painter.setClipRect(layout.area.adjusted(-gap * 2, -gap * 2, gap * 2, gap * 2));
  for (const PlotSeries& one : series_) {
    QPolygonF drawn;
    for (const QPointF& point : one.points)
      if (finite(point)) drawn << layout.at(point);
    if (one.kind == PlotSeries::Kind::line) {
      painter.setPen(QPen(one.color, one.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(drawn);
    } else {
      painter.setPen(QPen(palette().color(QPalette::Base), 1));
      painter.setBrush(one.color);
      for (const QPointF& point : drawn) painter.drawEllipse(point, one.size / 2, one.size / 2);
    }
  }
  painter.restore();
}

// The series' names in a row along the bottom, each after its line or point.
void PlotView::paint_legend(QPainter& painter) const {
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  int legend_width = 0;
  for (const PlotSeries& one : series_)
    legend_width += legend_marker + gap + metrics.horizontalAdvance(one.name) + 3 * gap;
  double x = (width() - legend_width + 3 * gap) / 2.0;
  const double middle = height() - gap - line / 2.0;
  for (const PlotSeries& one : series_) {
    if (one.kind == PlotSeries::Kind::line) {
      painter.setPen(QPen(one.color, std::min(one.size, 4.0), Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(x + 2, middle), QPointF(x + legend_marker - 2, middle));
    } else {
      painter.setPen(QPen(palette().color(QPalette::Base), 1));
      painter.setBrush(one.color);
      const double radius = std::min(one.size / 2, legend_marker / 2.0 - 2);
      painter.drawEllipse(QPointF(x + legend_marker / 2.0, middle), radius, radius);
    }
    painter.setPen(palette().color(QPalette::Text));
    const int name_width = metrics.horizontalAdvance(one.name);
    painter.drawText(QRectF(x + legend_marker + gap, middle - line / 2.0, name_width, line),
                     Qt::AlignLeft | Qt::AlignVCenter, one.name);
    x += legend_marker + gap + name_width + 3 * gap;
  }
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::Antialiasing);
  const auto placed = layout();
  if (!placed) return;
  paint_grid_and_axes(painter, *placed);
  paint_series(painter, *placed);
  if (legend_) paint_legend(painter);
}

}  // namespace fillmap
