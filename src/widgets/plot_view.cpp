#include "widgets/plot_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScopedValueRollback>
#include <QSvgGenerator>
#include <QWheelEvent>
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

// The readout stands on the thousandths of the Input's range, which the keys step through one
// by one or ten at a time.
constexpr int readout_steps = 1000;
constexpr int readout_stride = 10;
// A turn of the wheel by one notch, or a key, zooms in or out by this much.
constexpr double zoom_step = 1.25;
// The narrowest zoom, as a share of the whole: a stride of the readout across, and a thousandth
// of the values up, where close lines still part.
constexpr double narrowest_inputs = static_cast<double>(readout_stride) / readout_steps;
constexpr double narrowest_values = 0.001;

QString tick_text(double value, const AxisTicks& ticks, QChar decimal_point) {
  if (std::abs(value) < ticks.step * 1e-9) value = 0;  // never "-0.0"
  return QString::number(value, 'f', ticks.decimals).replace(u'.', decimal_point);
}

// The ticks that stand in `range`.
std::vector<double> tick_values(const AxisTicks& ticks, const AxisRange& range) {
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

bool finite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// A line's point at `input`, between the two points it joins there.
std::optional<QPointF> line_point_at(const QList<QPointF>& points, double input) {
  const QPointF* before = nullptr;
  for (const QPointF& point : points) {
    if (!finite(point)) continue;
    if (point.x() == input) return point;
    if (before && (before->x() - input) * (point.x() - input) < 0) {
      const double share = (input - before->x()) / (point.x() - before->x());
      return QPointF(input, before->y() + share * (point.y() - before->y()));
    }
    before = &point;
  }
  return std::nullopt;
}

// The point nearest to `input` across, the first of two as near.
std::optional<QPointF> nearest_point(const QList<QPointF>& points, double input) {
  std::optional<QPointF> nearest;
  for (const QPointF& point : points)
    if (finite(point) && (!nearest || std::abs(point.x() - input) < std::abs(nearest->x() - input)))
      nearest = point;
  return nearest;
}

// `wanted` made no narrower than the share `narrowest` of `whole` and no wider than `whole`, and
// moved inside it; the whole where it is no range at all.
AxisRange within(const AxisRange& wanted, const AxisRange& whole, double narrowest) {
  const double whole_width = whole.high - whole.low;
  const double width = std::max(wanted.high - wanted.low, narrowest * whole_width);
  if (!(width < whole_width)) return whole;
  const double low =
      std::clamp((wanted.low + wanted.high - width) / 2, whole.low, whole.high - width);
  return {low, low + width};
}

// Whether the readout rings the series' nearest point.
bool marks_points(const PlotSeries& series) {
  return series.kind == PlotSeries::Kind::points || series.kind == PlotSeries::Kind::rings;
}

// A point is a dot of the series' colour edged in the background's, or a ring of its colour
// round the background's: a point that counts less.
void set_point_pen_and_brush(QPainter& painter, const PlotSeries& series,
                             const QColor& background) {
  const bool ring = series.kind == PlotSeries::Kind::rings;
  painter.setPen(QPen(ring ? series.color : background, ring ? 1.5 : 1));
  painter.setBrush(ring ? background : series.color);
}

// A screen reader hears a chart's readout as the chart's description while it shows, and the
// owner's description again when it leaves.
class AccessibleChart : public QAccessibleWidget {
 public:
  explicit AccessibleChart(PlotView* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

  QString text(QAccessible::Text kind) const override {
    const QStringList readout = static_cast<const PlotView*>(widget())->readoutText();
    if (kind == QAccessible::Description && !readout.isEmpty())
      return readout.join(QStringLiteral(", "));
    return QAccessibleWidget::text(kind);
  }
};

void announce_readout(PlotView* chart) {
  QAccessibleEvent changed(chart, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

QAccessibleInterface* accessible_chart(const QString& class_name, QObject* object) {
  auto* chart = qobject_cast<PlotView*>(object);
  return chart && class_name == QLatin1String(PlotView::staticMetaObject.className())
             ? new AccessibleChart(chart)
             : nullptr;
}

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
  static const bool accessible = (QAccessible::installFactory(accessible_chart), true);
  Q_UNUSED(accessible);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Reached by Tab and by a click, so that Ctrl+C copies the chart in view and the keys move its
  // readout.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setWhatsThis(QStringLiteral(
      "Move the pointer over the chart, or press Left and Right, to read off the values at an "
      "Input: Shift, Page Up and Page Down move ten times as far, Home and End to the ends. Drag "
      "a rectangle, turn the wheel or press + and - to zoom; double-click or press Escape for "
      "the whole chart."));
}

// The chart as it stands, zoomed or whole, without the readout and the rubber band: they follow
// the user's pointer and keys and are no part of what the chart shows.
QImage PlotView::picture() {
  const QScopedValueRollback bare(exporting_, true);
  return grab().toImage();
}

bool PlotView::write(QIODevice& device, bool svg) {
  if (!svg) return picture().save(&device, "PNG");
  // The generator writes to a buffer first: it cannot say whether the device took everything.
  QBuffer drawing;
  QSvgGenerator generator;
  generator.setOutputDevice(&drawing);
  generator.setSize(size());
  generator.setViewBox(rect());
  generator.setTitle(accessibleName());
  generator.setDescription(accessibleDescription());
  {
    const QScopedValueRollback bare(exporting_, true);
    render(&generator);
  }
  return device.write(drawing.data()) == drawing.data().size();
}

void PlotView::copy() { QApplication::clipboard()->setImage(picture()); }

void PlotView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Copy chart"), QKeySequence::Copy, this, &PlotView::copy);
  menu.addAction(QStringLiteral("&Save chart as…"), this, &PlotView::saveRequested);
  menu.exec(event->globalPos());
}

void PlotView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy))
    copy();
  else if (const std::optional<int> step = step_after_key(*event))
    move_readout(*step, MovedBy::keys);
  else if (!zoom_by_key(*event))
    QWidget::keyPressEvent(event);
}

// A new chart is shown whole: its values may lie elsewhere.
void PlotView::plot(QList<PlotSeries> series, const QString& input_title,
                    const QString& value_title, bool legend, AxisRange inputs) {
  series_ = std::move(series);
  const bool range = std::isfinite(inputs.low) && std::isfinite(inputs.high) &&
                     inputs.high - inputs.low > 0 && std::isfinite(inputs.high - inputs.low);
  inputs_ = range ? inputs : AxisRange{};
  input_title_ = input_title;
  value_title_ = value_title;
  legend_ = legend;
  zoom_.reset();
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
  AxisTicks across;  // the Input
  AxisTicks up;
  AxisRange inputs;  // in view
  AxisRange values;
  std::vector<double> across_values;  // the ticks in view
  std::vector<double> up_values;
  int label_width = 0;
  QRect area;
  // Where the series are cut: on the whole chart points may stand half over the area's edge; a
  // zoomed chart's lines go on beyond it, and everything is cut at the edge.
  QRect clip;

  QPointF at(const QPointF& point) const {
    return QPointF(
        area.left() + (point.x() - inputs.low) / (inputs.high - inputs.low) * area.width(),
        area.bottom() - (point.y() - values.low) / (values.high - values.low) * area.height());
  }
  // The Input and value drawn at `pixel`.
  QPointF point_at(const QPointF& pixel) const {
    return QPointF(
        inputs.low + (pixel.x() - area.left()) / area.width() * (inputs.high - inputs.low),
        values.low + (area.bottom() - pixel.y()) / area.height() * (values.high - values.low));
  }
  // The point of the area nearest to `pixel`.
  QPoint on_area(const QPoint& pixel) const {
    return QPoint(std::clamp(pixel.x(), area.left(), area.right()),
                  std::clamp(pixel.y(), area.top(), area.bottom()));
  }
  // The readout's first and last step in view, of the steps across `whole`.
  std::pair<int, int> steps(const AxisRange& whole) const {
    const auto step = [&](double input) {
      return (input - whole.low) / (whole.high - whole.low) * readout_steps;
    };
    return {static_cast<int>(std::ceil(step(inputs.low) - 1e-6)),
            static_cast<int>(std::floor(step(inputs.high) + 1e-6))};
  }
};

// The whole chart's values take in every series.
AxisTicks PlotView::whole_value_ticks() const {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const PlotSeries& one : series_) {
    for (const QPointF& point : one.points) {
      if (!finite(point)) continue;
      low = std::min(low, point.y());
      high = std::max(high, point.y());
    }
  }
  return low <= high ? round_ticks(low, high) : AxisTicks{};
}

// A zoomed chart shows just what was zoomed into, with round ticks inside it.
std::optional<PlotView::Layout> PlotView::layout() const {
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  Layout layout;
  if (zoom_) {
    layout.across = round_ticks(zoom_->inputs.low, zoom_->inputs.high);
    layout.up = round_ticks(zoom_->values.low, zoom_->values.high);
    layout.inputs = zoom_->inputs;
    layout.values = zoom_->values;
  } else {
    layout.across = round_ticks(inputs_.low, inputs_.high);
    layout.up = whole_value_ticks();
    layout.inputs = inputs_;
    layout.values = range_of(layout.up);
  }
  layout.across_values = tick_values(layout.across, layout.inputs);
  layout.up_values = tick_values(layout.up, layout.values);
  for (const double value : layout.up_values)
    layout.label_width = std::max(
        layout.label_width, metrics.horizontalAdvance(tick_text(value, layout.up, decimal_point_)));
  // The last Input label stands out right of the area by half its width.
  const int label_out =
      metrics.horizontalAdvance(tick_text(layout.inputs.high, layout.across, decimal_point_)) / 2;
  const int below = gap + line + gap + line + (legend_ ? gap + line : 0) + gap;
  layout.area = QRect(QPoint(gap + line + gap + layout.label_width + gap, gap + line / 2),
                      QPoint(width() - 1 - label_out - gap, height() - 1 - below));
  if (layout.area.width() < 2 * line || layout.area.height() < 2 * line) return std::nullopt;
  layout.clip = zoom_ ? layout.area : layout.area.adjusted(-gap * 2, -gap * 2, gap * 2, gap * 2);
  return layout;
}

void PlotView::paint_grid_and_axes(QPainter& painter, const Layout& layout) const {
  const int line = QFontMetrics(font()).height();
  const QRect& area = layout.area;
  const std::vector<double>& across_values = layout.across_values;
  const std::vector<double>& up_values = layout.up_values;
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

// The series, the first underneath.
void PlotView::paint_series(QPainter& painter, const Layout& layout) const {
  painter.save();
  painter.setClipRect(layout.clip);
  for (const PlotSeries& one : series_) {
    QPolygonF drawn;
    for (const QPointF& point : one.points)
      if (finite(point)) drawn << layout.at(point);
    switch (one.kind) {
      case PlotSeries::Kind::line:
        painter.setPen(QPen(one.color, one.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(drawn);
        break;
      case PlotSeries::Kind::area:
        painter.setPen(Qt::NoPen);
        painter.setBrush(one.color);
        painter.drawPolygon(drawn);
        break;
      case PlotSeries::Kind::points:
      case PlotSeries::Kind::rings:
        set_point_pen_and_brush(painter, one, palette().color(QPalette::Base));
        for (const QPointF& point : drawn) painter.drawEllipse(point, one.size / 2, one.size / 2);
        break;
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
    switch (one.kind) {
      case PlotSeries::Kind::line:
        painter.setPen(QPen(one.color, std::min(one.size, 4.0), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x + 2, middle), QPointF(x + legend_marker - 2, middle));
        break;
      case PlotSeries::Kind::area:
        painter.setPen(Qt::NoPen);
        painter.setBrush(one.color);
        painter.drawRect(QRectF(x + 2, middle - line / 4.0, legend_marker - 4, line / 2.0));
        break;
      case PlotSeries::Kind::points:
      case PlotSeries::Kind::rings: {
        set_point_pen_and_brush(painter, one, palette().color(QPalette::Base));
        const double radius = std::min(one.size / 2, legend_marker / 2.0 - 2);
        painter.drawEllipse(QPointF(x + legend_marker / 2.0, middle), radius, radius);
        break;
      }
    }
    painter.setPen(palette().color(QPalette::Text));
    const int name_width = metrics.horizontalAdvance(one.name);
    painter.drawText(QRectF(x + legend_marker + gap, middle - line / 2.0, name_width, line),
                     Qt::AlignLeft | Qt::AlignVCenter, one.name);
    x += legend_marker + gap + name_width + 3 * gap;
  }
}

// A line across the plot at the readout's Input, each points series' nearest point ringed, and
// the owner's words in a box.
void PlotView::paint_readout(QPainter& painter, const Layout& layout) const {
  const std::optional<double> input = readoutInput();
  if (!input || *input < layout.inputs.low || *input > layout.inputs.high) return;
  const QRect& area = layout.area;
  // On a pixel's middle, so that the line is one pixel wide and sharp.
  const double x = std::floor(layout.at({*input, layout.values.low}).x()) + 0.5;
  QColor line = palette().color(QPalette::Text);
  line.setAlpha(160);
  painter.setPen(QPen(line, 1));
  painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  const QList<std::optional<QPointF>> points = pointsAt(*input);
  painter.save();
  painter.setClipRect(layout.clip);
  painter.setBrush(Qt::NoBrush);
  for (qsizetype i = 0; i < series_.size(); ++i) {
    const PlotSeries& one = series_[i];
    if (!points[i] || !marks_points(one)) continue;
    painter.setPen(QPen(one.color, 1.5));
    const double radius = one.size / 2 + 3;
    painter.drawEllipse(layout.at(*points[i]), radius, radius);
  }
  painter.restore();
  paint_readout_box(painter, area, x);
}

// The readout's words at the top of the plot, right of its line, or left where they would leave
// the plot on the right.
void PlotView::paint_readout_box(QPainter& painter, const QRect& area, double x) const {
  const QStringList lines = readoutText();
  if (lines.isEmpty()) return;
  const QString words = lines.join(u'\n');
  const QSizeF size = QFontMetrics(font())
                          .boundingRect(QRect(), Qt::AlignLeft, words)
                          .size()
                          .grownBy(QMargins(gap, gap, gap, gap));
  double left = x + gap;
  if (left + size.width() > area.right()) left = x - gap - size.width();
  left = std::max<double>(area.left(), std::min(left, area.right() - size.width()));
  const QRectF box(QPointF(left, area.top() + gap), size);
  QColor fill = palette().color(QPalette::Base);
  fill.setAlpha(230);
  QColor frame = palette().color(QPalette::Text);
  frame.setAlpha(120);
  painter.setPen(QPen(frame, 1));
  painter.setBrush(fill);
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(box.adjusted(gap, gap, -gap, -gap), Qt::AlignLeft | Qt::AlignTop, words);
}

// The rectangle the user drags to zoom into.
void PlotView::paint_rubber_band(QPainter& painter) const {
  if (!drag_from_) return;
  QColor fill = palette().color(QPalette::Highlight);
  fill.setAlpha(50);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  painter.setBrush(fill);
  painter.drawRect(QRectF(QPointF(*drag_from_), QPointF(drag_to_)).normalized());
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
  if (exporting_) return;
  paint_readout(painter, *placed);
  paint_rubber_band(painter);
}

void PlotView::setReadoutText(std::function<QStringList(double input)> text) {
  readout_text_ = std::move(text);
  update();
}

double PlotView::input_of(int step) const {
  return inputs_.low + static_cast<double>(step) / readout_steps * (inputs_.high - inputs_.low);
}

double PlotView::share_of(double input) const {
  return (input - inputs_.low) / (inputs_.high - inputs_.low);
}

std::optional<double> PlotView::readoutInput() const {
  if (!readout_step_) return std::nullopt;
  return input_of(*readout_step_);
}

QStringList PlotView::readoutText() const {
  if (!readout_step_ || !readout_text_) return {};
  return readout_text_(input_of(*readout_step_));
}

QList<std::optional<QPointF>> PlotView::pointsAt(double input) const {
  QList<std::optional<QPointF>> points;
  for (const PlotSeries& one : series_)
    points.append(one.kind == PlotSeries::Kind::line ? line_point_at(one.points, input)
                  : marks_points(one)                ? nearest_point(one.points, input)
                                                     : std::nullopt);
  return points;
}

void PlotView::showReadout(double input) {
  if (!std::isfinite(input)) return;
  move_readout(static_cast<int>(std::lround(share_of(std::clamp(input, inputs_.low, inputs_.high)) *
                                            readout_steps)),
               MovedBy::owner);
}

void PlotView::hideReadout() {
  if (!readout_step_) return;
  readout_step_.reset();
  update();
  announce_readout(this);
}

// The readout moves, and a screen reader hears where; the owner hears of the user's moves.
void PlotView::move_readout(int step, MovedBy by) {
  readout_moved_by_ = by;
  if (readout_step_ == step) return;
  readout_step_ = step;
  update();
  announce_readout(this);
  if (by != MovedBy::owner) Q_EMIT readoutMoved(input_of(step));
}

void PlotView::take_readout_away() {
  hideReadout();
  Q_EMIT readoutLeft();
}

// Left and Right step the readout through the Input's thousandths in view, with Shift ten at a
// time, as do Page Down and Page Up; Home and End take it to the ends in view. The first key
// starts it in the middle.
std::optional<int> PlotView::step_after_key(const QKeyEvent& key) const {
  const auto placed = layout();
  if (!placed) return std::nullopt;
  const auto [first, last] = placed->steps(inputs_);
  const int at = readout_step_.value_or((first + last) / 2);
  const int stride = key.modifiers() & Qt::ShiftModifier ? readout_stride : 1;
  switch (key.key()) {
    case Qt::Key_Left:
      return std::clamp(at - stride, first, last);
    case Qt::Key_Right:
      return std::clamp(at + stride, first, last);
    case Qt::Key_PageDown:
      return std::clamp(at - readout_stride, first, last);
    case Qt::Key_PageUp:
      return std::clamp(at + readout_stride, first, last);
    case Qt::Key_Home:
      return first;
    case Qt::Key_End:
      return last;
    default:
      return std::nullopt;
  }
}

// + and - zoom in and out around the readout, or the middle of the view; Escape shows the whole
// chart again. False for any other key, and for Escape on the whole chart, which goes on to the
// window.
bool PlotView::zoom_by_key(const QKeyEvent& key) {
  const AxisRange inputs = inputsInView();
  const AxisRange values = valuesInView();
  const QPointF middle(readoutInput().value_or((inputs.low + inputs.high) / 2),
                       (values.low + values.high) / 2);
  switch (key.key()) {
    case Qt::Key_Plus:
      zoom_around(middle, 1 / zoom_step);
      return true;
    case Qt::Key_Minus:
      zoom_around(middle, zoom_step);
      return true;
    case Qt::Key_Escape:
      if (!zoom_) return false;
      zoom_.reset();
      update();
      return true;
    default:
      return false;
  }
}

QRect PlotView::plotArea() const {
  const auto placed = layout();
  return placed ? placed->area : QRect();
}

AxisRange PlotView::inputsInView() const { return zoom_ ? zoom_->inputs : inputs_; }

AxisRange PlotView::valuesInView() const {
  return zoom_ ? zoom_->values : range_of(whole_value_ticks());
}

// Zooms to the ranges asked for, within the whole chart and no narrower than a zoom may be; at
// the whole chart it is no longer zoomed.
void PlotView::zoom_to(const AxisRange& inputs, const AxisRange& values) {
  const AxisRange whole_values = range_of(whole_value_ticks());
  const Zoom zoom{within(inputs, inputs_, narrowest_inputs),
                  within(values, whole_values, narrowest_values)};
  if (zoom.inputs == inputs_ && zoom.values == whole_values)
    zoom_.reset();
  else
    zoom_ = zoom;
  update();
}

// Zooms by `factor`, below 1 in and above 1 out, around the point `fixed`, which stays where it
// is drawn.
void PlotView::zoom_around(const QPointF& fixed, double factor) {
  const auto scaled = [factor](const AxisRange& range, double at) {
    return AxisRange{at - (at - range.low) * factor, at + (range.high - at) * factor};
  };
  zoom_to(scaled(inputsInView(), fixed.x()), scaled(valuesInView(), fixed.y()));
}

// Zooms into the dragged rectangle; along an axis it hardly spans, the view stays as it is, and
// a drag that hardly spans either is a click.
void PlotView::zoom_to_dragged(const Layout& layout) {
  const QRectF dragged = QRectF(QPointF(*drag_from_), QPointF(drag_to_)).normalized();
  const int tiny = QApplication::startDragDistance();
  if (dragged.width() < tiny && dragged.height() < tiny) return;
  const QPointF low = layout.point_at(dragged.bottomLeft());
  const QPointF high = layout.point_at(dragged.topRight());
  zoom_to(dragged.width() < tiny ? layout.inputs : AxisRange{low.x(), high.x()},
          dragged.height() < tiny ? layout.values : AxisRange{low.y(), high.y()});
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  const auto placed = layout();
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !placed || !placed->area.contains(at))
    return QWidget::mousePressEvent(event);
  drag_from_ = at;
  drag_to_ = at;
}

// The readout follows the pointer over the plot and leaves with it; a drag's rubber band
// follows it too, kept on the plot.
void PlotView::mouseMoveEvent(QMouseEvent* event) {
  const auto placed = layout();
  if (!placed) return;
  const QPoint at = event->position().toPoint();
  const QRect& area = placed->area;
  if (drag_from_) {
    drag_to_ = placed->on_area(at);
    update();
  }
  if (area.contains(at)) {
    const auto [first, last] = placed->steps(inputs_);
    const long step = std::lround(share_of(placed->point_at(at).x()) * readout_steps);
    move_readout(static_cast<int>(std::clamp(step, long{first}, long{last})), MovedBy::pointer);
  } else if (readout_step_ && readout_moved_by_ == MovedBy::pointer) {
    take_readout_away();
  }
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !drag_from_) return QWidget::mouseReleaseEvent(event);
  if (const auto placed = layout()) {
    drag_to_ = placed->on_area(event->position().toPoint());
    zoom_to_dragged(*placed);
  }
  drag_from_.reset();
  update();
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  zoom_.reset();
  update();
}

// The wheel zooms around the pointer, in as it turns away from the user.
void PlotView::wheelEvent(QWheelEvent* event) {
  const auto placed = layout();
  const QPointF at = event->position();
  const int turned = event->angleDelta().y();
  if (!placed || turned == 0 || !placed->area.contains(at.toPoint())) return event->ignore();
  zoom_around(placed->point_at(at), std::pow(zoom_step, -turned / 120.0));
}

void PlotView::leaveEvent(QEvent* event) {
  if (readout_step_ && readout_moved_by_ == MovedBy::pointer) take_readout_away();
  QWidget::leaveEvent(event);
}

void PlotView::focusOutEvent(QFocusEvent* event) {
  if (readout_step_ && readout_moved_by_ == MovedBy::keys) take_readout_away();
  QWidget::focusOutEvent(event);
}

}  // namespace fillmap
