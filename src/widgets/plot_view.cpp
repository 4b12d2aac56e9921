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
#include <QScopedValueRollback>
#include <QSvgGenerator>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace fillmap {

namespace {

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

// The point of the plot area nearest to `pixel`.
QPoint on_area(const QRect& area, const QPoint& pixel) {
  return QPoint(std::clamp(pixel.x(), area.left(), area.right()),
                std::clamp(pixel.y(), area.top(), area.bottom()));
}

// The readout's first and last step in view, of the steps across `whole`.
std::pair<int, int> steps_in_view(const PlotLayout& layout, const AxisRange& whole) {
  const auto step = [&](double input) {
    return (input - whole.low) / (whole.high - whole.low) * readout_steps;
  };
  return {static_cast<int>(std::ceil(step(layout.inputs.low) - 1e-6)),
          static_cast<int>(std::floor(step(layout.inputs.high) + 1e-6))};
}

// Whether the readout rings the series' nearest point.
bool marks_points(const PlotSeries& series) {
  return series.kind == PlotSeries::Kind::points || series.kind == PlotSeries::Kind::rings;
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
  // At the screen's resolution the drawing's text is as large as the picture's.
  generator.setResolution(logicalDpiY());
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
  const bool range = std::isfinite(inputs.low) && std::isfinite(inputs.high) &&
                     inputs.high - inputs.low > 0 && std::isfinite(inputs.high - inputs.low);
  content_ = {std::move(series), input_title, value_title, legend, range ? inputs : AxisRange{}};
  zoom_.reset();
  update();
}

void PlotView::setDecimalPoint(QChar point) {
  decimal_point_ = point;
  update();
}

PlotLook PlotView::look() const {
  return {palette().color(QPalette::Text), palette().color(QPalette::Base), decimal_point_};
}

std::optional<PlotLayout> PlotView::layout() const {
  return plot_layout(content_, look(), QFontMetrics(font()), rect(), zoom_);
}

// A line across the plot at the readout's Input, each points series' nearest point ringed, and
// the owner's words in a box.
void PlotView::paint_readout(QPainter& painter, const PlotLayout& layout) const {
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
  for (qsizetype i = 0; i < content_.series.size(); ++i) {
    const PlotSeries& one = content_.series[i];
    if (!points[i] || !marks_points(one)) continue;
    painter.setPen(QPen(one.color, 1.5));
    const double radius = one.size / 2 + 3;
    painter.drawEllipse(layout.at(*points[i]), radius, radius);
  }
  painter.restore();
  paint_readout_box(painter, layout, x);
}

// The readout's words at the top of the plot, right of its line, or left where they would leave
// the plot on the right.
void PlotView::paint_readout_box(QPainter& painter, const PlotLayout& layout, double x) const {
  const QStringList lines = readoutText();
  if (lines.isEmpty()) return;
  const QRect& area = layout.area;
  const int gap = layout.gap;
  const QString words = lines.join(u'\n');
  const QSizeF size = layout.metrics.boundingRect(QRect(), Qt::AlignLeft, words)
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
  paint_plot(painter, *placed, content_, look());
  if (exporting_) return;
  paint_marked(painter, *placed);
  paint_readout(painter, *placed);
  paint_rubber_band(painter);
}

void PlotView::setMarked(QList<QPointF> points) {
  marked_ = std::move(points);
  update();
}

void PlotView::paint_marked(QPainter& painter, const PlotLayout& layout) const {
  if (marked_.isEmpty()) return;
  painter.save();
  painter.setClipRect(layout.clip);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  constexpr double radius = 7;
  for (const QPointF& point : marked_)
    if (finite(point)) painter.drawEllipse(layout.at(point), radius, radius);
  painter.restore();
}

void PlotView::setReadoutText(std::function<QStringList(double input)> text) {
  readout_text_ = std::move(text);
  update();
}

double PlotView::input_of(int step) const {
  return content_.inputs.low +
         static_cast<double>(step) / readout_steps * (content_.inputs.high - content_.inputs.low);
}

double PlotView::share_of(double input) const {
  return (input - content_.inputs.low) / (content_.inputs.high - content_.inputs.low);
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
  for (const PlotSeries& one : content_.series)
    points.append(one.kind == PlotSeries::Kind::line ? line_point_at(one.points, input)
                  : marks_points(one)                ? nearest_point(one.points, input)
                                                     : std::nullopt);
  return points;
}

void PlotView::showReadout(double input) {
  if (!std::isfinite(input)) return;
  move_readout(
      static_cast<int>(std::lround(
          share_of(std::clamp(input, content_.inputs.low, content_.inputs.high)) * readout_steps)),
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
  const auto [first, last] = steps_in_view(*placed, content_.inputs);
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

AxisRange PlotView::inputsInView() const { return zoom_ ? zoom_->inputs : content_.inputs; }

AxisRange PlotView::valuesInView() const {
  return zoom_ ? zoom_->values : whole_values(content_.series);
}

// Zooms to the ranges asked for, within the whole chart and no narrower than a zoom may be; at
// the whole chart it is no longer zoomed.
void PlotView::zoom_to(const AxisRange& inputs, const AxisRange& values) {
  const AxisRange whole = whole_values(content_.series);
  const PlotZoom zoom{within(inputs, content_.inputs, narrowest_inputs),
                      within(values, whole, narrowest_values)};
  if (zoom.inputs == content_.inputs && zoom.values == whole)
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
void PlotView::zoom_to_dragged(const PlotLayout& layout) {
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
    drag_to_ = on_area(placed->area, at);
    update();
  }
  if (area.contains(at)) {
    const auto [first, last] = steps_in_view(*placed, content_.inputs);
    const long step = std::lround(share_of(placed->point_at(at).x()) * readout_steps);
    move_readout(static_cast<int>(std::clamp(step, long{first}, long{last})), MovedBy::pointer);
  } else if (readout_step_ && readout_moved_by_ == MovedBy::pointer) {
    take_readout_away();
  }
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !drag_from_) return QWidget::mouseReleaseEvent(event);
  if (const auto placed = layout()) {
    drag_to_ = on_area(placed->area, event->position().toPoint());
    // A drag too small to zoom along either axis is a click.
    const QPoint moved = drag_to_ - *drag_from_;
    const int tiny = QApplication::startDragDistance();
    if (std::abs(moved.x()) < tiny && std::abs(moved.y()) < tiny)
      Q_EMIT clicked(placed->point_at(QPointF(drag_to_)));
    else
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
