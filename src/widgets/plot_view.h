#pragma once
// A chart that draws itself: lines and points over the normalized Input from 0 to 1, the values
// up on round-number ticks, both axes titled and, when asked, a legend below. It can be copied
// as a picture and written as PNG or SVG. It shows what it
// is given and nothing more, so the program needs no charting library, which would be loaded at
// every start for a page most starts never show.

#include <QChar>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

class QIODevice;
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

struct PlotSeries {
  enum class Kind { line, points };
  QString name;
  Kind kind = Kind::line;
  QColor color;
  double size = 2;  // a line's width, a point's diameter
  QList<QPointF> points;
};

class PlotView : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(QWidget* parent = nullptr);

  // Draws `series` from now on, the first underneath: the Input across under `input_title`, the
  // values up beside `value_title`, and a legend naming the series when `legend` is set.
  void plot(QList<PlotSeries> series, const QString& input_title, const QString& value_title,
            bool legend);
  const QList<PlotSeries>& series() const { return series_; }
  // The character between a tick's whole number and its decimals, "." unless the owner says.
  QChar decimalPoint() const { return decimal_point_; }
  void setDecimalPoint(QChar point);

  QSize minimumSizeHint() const override { return {200, 120}; }

  // Writes the chart as it stands, at its size, to `device`: as an SVG drawing, or as a PNG
  // picture. False when the device takes less than all of it.
  bool write(QIODevice& device, bool svg);
  // Puts the chart's picture on the clipboard: Ctrl+C or "Copy chart" in its context menu.
  void copy();

 Q_SIGNALS:
  // The user chose "Save chart as…" in the context menu: the owner asks where, then writes.
  void saveRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Layout;
  // None when the widget is too small for a plot area.
  std::optional<Layout> layout() const;
  void paint_grid_and_axes(QPainter& painter, const Layout& layout) const;
  void paint_series(QPainter& painter, const Layout& layout) const;
  void paint_legend(QPainter& painter) const;

  QList<PlotSeries> series_;
  QString input_title_;
  QString value_title_;
  bool legend_ = false;
  QChar decimal_point_ = u'.';
};

}  // namespace fillmap
