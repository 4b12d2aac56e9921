// The Chart page's own charts: the value axis ticks on round numbers that take in the whole
// range, with just the decimals that tell them apart; the chart taken away as a picture or a
// drawing; the readout that follows the pointer and the keys, and the zoom.

#include "widgets/plot_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtPlugin>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace fillmap::testing {

// What a screen reader is told, as a bridge to one hears it: each event's object and kind.
std::vector<std::pair<QObject*, QAccessible::Event>> told;

class RecordingBridge : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
    told.emplace_back(event->object(), event->type());
  }
};

// Built into the test, Qt loads it as it loads the platform's bridges.
class RecordingBridgePlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recording_bridge.json")

 public:
  // Qt keeps the bridges it makes to the end and leaves them: the test keeps this one.
  QAccessibleBridge* create(const QString&) override {
    static RecordingBridge bridge;
    return &bridge;
  }
};

namespace {

TEST(RoundTicks, TakeInTheRangeOnRoundSteps) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double low, high;
    AxisTicks expected;
  } cases[] = {
      {"normalized Output", 0, 1, {0, 1, 0.2, 1}},
      {"error around zero", -0.27, 0.26, {-0.4, 0.4, 0.2, 1}},
      {"volumes", 0, 523.599, {0, 600, 200, 0}},
      {"a quarter step", 0, 1.2, {0, 1.25, 0.25, 2}},
      {"a step of ten", 3, 47, {0, 50, 10, 0}},
      {"tiny errors", 0.0012, 0.0061, {0.001, 0.007, 0.001, 3}},
      {"reversed", 1, 0, {0, 1, 0.2, 1}},
      {"no width at zero", 0, 0, {-1, 1, 0.5, 1}},
      {"no width elsewhere", 5, 5, {4.4, 5.6, 0.2, 1}},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 1, {0, 1, 0.2, 1}},
      {"infinite", 0, infinity, {0, 1, 0.2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisTicks ticks = round_ticks(c.low, c.high);
    EXPECT_NEAR(ticks.first, c.expected.first, 1e-12);
    EXPECT_NEAR(ticks.last, c.expected.last, 1e-12);
    EXPECT_NEAR(ticks.step, c.expected.step, 1e-12);
    EXPECT_EQ(ticks.decimals, c.expected.decimals);
  }
}

// A chart of one line, at a size of its own.
class Chart : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.resize(320, 200);
    chart.plot({{"Line", PlotSeries::Kind::line, Qt::blue, 2, {{0, 0}, {1, 1}}}}, "Input", "Output",
               true);
  }
  PlotView chart;
};

TEST_F(Chart, IsWrittenAsAPictureOrADrawingOfItsSize) {
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  ASSERT_TRUE(chart.write(png, false));
  EXPECT_EQ(QImage::fromData(png.data(), "PNG").size(), QSize(320, 200));

  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  ASSERT_TRUE(chart.write(svg, true));
  EXPECT_TRUE(svg.data().contains("<svg"));
  EXPECT_TRUE(svg.data().contains("viewBox=\"0 0 320 200\""));
  EXPECT_TRUE(svg.data().contains(">Output<"));  // the axis title, as text
}

TEST_F(Chart, CtrlCAndTheContextMenuCopyItAndAskToSaveIt) {
  QApplication::clipboard()->clear();
  QTest::keyClick(&chart, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(320, 200));

  const QSignalSpy save_asked(&chart, &PlotView::saveRequested);
  QStringList offered;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) offered << action->text();
    menu->actions().at(1)->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, chart.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(&chart, &event);
  EXPECT_EQ(offered, QStringList({"&Copy chart", "&Save chart as…"}));
  EXPECT_EQ(save_asked.count(), 1);
}

// A chart of two lines, one across the whole Input and one that stops short of both ends, and a
// points series, with readout words that name the Input and the first line's value.
class Readout : public ::testing::Test {
 protected:
  void SetUp() override {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    chart.resize(320, 200);
    chart.plot(
        {{"Across", PlotSeries::Kind::line, Qt::blue, 2, {{0, 0}, {0.5, 1}, {nan, nan}, {1, 0}}},
         {"Short", PlotSeries::Kind::line, Qt::red, 2, {{0.2, 0}, {0.8, 0.6}}},
         {"Points", PlotSeries::Kind::points, Qt::green, 7, {{0.1, 0.3}, {0.7, 0.9}}}},
        "Input", "Output", true);
    chart.setReadoutText([this](double input) {
      return QStringList{QString::number(input), QString::number(chart.pointsAt(input)[0]->y())};
    });
    chart.setAccessibleDescription("What the chart shows");
    chart.show();
    chart.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
    chart.setFocus();
  }
  // Where the chart draws an Input, and a share of the way up its values.
  QPoint pixel(double input, double up) const {
    const QRect area = chart.plotArea();
    const AxisRange inputs = chart.inputsInView();
    return QPoint(
        static_cast<int>(std::lround(area.left() + (input - inputs.low) /
                                                       (inputs.high - inputs.low) * area.width())),
        static_cast<int>(std::lround(area.bottom() - up * area.height())));
  }
  // A pixel's worth of the Input and of the values in view.
  double input_pixel() const {
    return (chart.inputsInView().high - chart.inputsInView().low) / chart.plotArea().width();
  }
  double value_pixel() const {
    return (chart.valuesInView().high - chart.valuesInView().low) / chart.plotArea().height();
  }
  // A drag whose last move falls short of where the button comes up.
  void drag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
  }
  void wheel(const QPoint& at, int turned) {
    QWheelEvent event(at, chart.mapToGlobal(at), {}, {0, turned}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &event);
  }
  QImage written() {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    EXPECT_TRUE(chart.write(png, false));
    return QImage::fromData(png.data(), "PNG");
  }
  // The chart's SVG drawing as a renderer shows it at the chart's size.
  QImage drawn() {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    EXPECT_TRUE(chart.write(svg, true));
    QSvgRenderer renderer(svg.data());
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
  }
  PlotView chart;
};

TEST_F(Readout, ReadsALineBetweenItsPointsAndThePointNearestAcross) {
  const struct {
    double input;
    std::optional<double> across, short_line;
    QPointF nearest;
  } cases[] = {
      {0.25, 0.5, 0.05, {0.1, 0.3}},        {0.5, 1, 0.3, {0.7, 0.9}},
      {0.75, 0.5, 0.55, {0.7, 0.9}},  // across the line's gap
      {0.1, 0.2, std::nullopt, {0.1, 0.3}}, {0.9, 0.2, std::nullopt, {0.7, 0.9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const QList<std::optional<QPointF>> points = chart.pointsAt(c.input);
    ASSERT_EQ(points.size(), 3);
    ASSERT_TRUE(points[0]);
    EXPECT_NEAR(points[0]->y(), *c.across, 1e-12);
    ASSERT_EQ(points[1].has_value(), c.short_line.has_value());
    if (c.short_line) {
      EXPECT_NEAR(points[1]->y(), *c.short_line, 1e-12);
    }
    EXPECT_EQ(points[2], c.nearest);
  }
}

// Left and Right step by a thousandth of the Input, Shift and the page keys by ten, Home and End
// go to the ends; the readout stops at the ends of the view.
TEST_F(Readout, KeysStepThroughTheInputAndStopAtTheEnds) {
  const auto shifted = Qt::ShiftModifier;
  const struct {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    double input;
  } cases[] = {
      {"the first key starts in the middle", {{Qt::Key_Right, {}}}, 0.501},
      {"a step", {{Qt::Key_Home, {}}, {Qt::Key_Right, {}}}, 0.001},
      {"ten steps", {{Qt::Key_Home, {}}, {Qt::Key_Right, shifted}}, 0.01},
      {"ten steps back", {{Qt::Key_End, {}}, {Qt::Key_Left, shifted}}, 0.99},
      {"a page up and a step",
       {{Qt::Key_Home, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_Right, {}}},
       0.011},
      {"a page down", {{Qt::Key_End, {}}, {Qt::Key_PageDown, {}}}, 0.99},
      {"no step before the start", {{Qt::Key_Home, {}}, {Qt::Key_Left, {}}}, 0},
      {"no page before the start", {{Qt::Key_Home, {}}, {Qt::Key_PageDown, {}}}, 0},
      {"no step beyond the end", {{Qt::Key_End, {}}, {Qt::Key_Right, {}}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart.hideReadout();
    for (const auto& [key, modifiers] : c.keys) QTest::keyClick(&chart, key, modifiers);
    ASSERT_TRUE(chart.readoutInput());
    EXPECT_DOUBLE_EQ(*chart.readoutInput(), c.input);
  }
  drag(pixel(0.2, 0.9), pixel(0.4, 0.1));
  ASSERT_TRUE(chart.zoomed());
  QTest::keyClick(&chart, Qt::Key_End);
  EXPECT_LE(*chart.readoutInput(), chart.inputsInView().high);
  EXPECT_GT(*chart.readoutInput(), chart.inputsInView().high - 0.001);
  QTest::keyClick(&chart, Qt::Key_Home);
  EXPECT_GE(*chart.readoutInput(), chart.inputsInView().low);
  EXPECT_LT(*chart.readoutInput(), chart.inputsInView().low + 0.001);
}

// The pointer's readout leaves with the pointer, the keys' with the focus; the owner hears of
// both.
TEST_F(Readout, FollowsThePointerOrTheKeysAndLeavesWithThem) {
  const QSignalSpy moved(&chart, &PlotView::readoutMoved);
  const QSignalSpy left(&chart, &PlotView::readoutLeft);
  QTest::mouseMove(&chart, pixel(0.25, 0.5));
  ASSERT_TRUE(chart.readoutInput());
  EXPECT_NEAR(*chart.readoutInput(), 0.25, input_pixel());
  EXPECT_EQ(chart.readoutText(), QStringList({QString::number(*chart.readoutInput()),
                                              QString::number(2 * *chart.readoutInput())}));
  EXPECT_EQ(moved.count(), 1);
  QTest::mouseMove(&chart, QPoint(2, 2));  // off the plot
  EXPECT_FALSE(chart.readoutInput());
  EXPECT_EQ(left.count(), 1);

  QTest::keyClick(&chart, Qt::Key_Home);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&chart, &leave);
  EXPECT_EQ(chart.readoutInput(), 0.0);
  chart.clearFocus();
  EXPECT_FALSE(chart.readoutInput());
  EXPECT_EQ(left.count(), 2);

  // Another chart's readout stays until the owner takes it away.
  chart.showReadout(0.3);
  QApplication::sendEvent(&chart, &leave);
  EXPECT_EQ(chart.readoutInput(), 0.3);
  EXPECT_EQ(moved.count(), 2);
}

// A screen reader hears the readout as the chart's description as it moves, and the owner's
// description again when it leaves.
TEST_F(Readout, IsHeardAsTheChartsDescription) {
  told.clear();
  QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&chart);
  QTest::keyClick(&chart, Qt::Key_Home);
  EXPECT_EQ(described->text(QAccessible::Description), "0, 0");
  QTest::keyClick(&chart, Qt::Key_End);
  EXPECT_EQ(described->text(QAccessible::Description), "1, 0");
  chart.hideReadout();
  EXPECT_EQ(described->text(QAccessible::Description), "What the chart shows");
  const std::pair<QObject*, QAccessible::Event> changed{&chart, QAccessible::DescriptionChanged};
  EXPECT_EQ(std::count(told.begin(), told.end(), changed), 3);
}

// A drag zooms to its rectangle, along an axis it hardly spans not at all, and a tiny one is a
// click; Escape and a double-click show the whole chart again.
TEST_F(Readout, ADragZoomsToItsRectangle) {
  const AxisRange whole_values = chart.valuesInView();
  const int tiny = QApplication::startDragDistance();
  const struct {
    const char* name;
    double from_input, from_up, to_input, to_up;
    std::optional<AxisRange> inputs, values;  // none: the whole
  } cases[] = {
      {"a rectangle", 0.2, 0.8, 0.6, 0.4, AxisRange{0.2, 0.6}, AxisRange{0.4, 0.8}},
      {"backwards", 0.6, 0.4, 0.2, 0.8, AxisRange{0.2, 0.6}, AxisRange{0.4, 0.8}},
      {"across", 0.3, 0.5, 0.7, 0.5, AxisRange{0.3, 0.7}, std::nullopt},
      {"up", 0.5, 0.1, 0.5, 0.6, std::nullopt, AxisRange{0.1, 0.6}},
      {"beyond the plot", 0.5, 0.5, 1.3, 0.5, AxisRange{0.5, 1}, std::nullopt},
      {"a click", 0.5, 0.5, 0.5, 0.5, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::keyClick(&chart, Qt::Key_Escape);
    ASSERT_FALSE(chart.zoomed());
    const double input_step = input_pixel(), value_step = value_pixel();
    drag(pixel(c.from_input, c.from_up), pixel(c.to_input, c.to_up));
    const AxisRange inputs = chart.inputsInView(), values = chart.valuesInView();
    const AxisRange expected_inputs = c.inputs.value_or(AxisRange{0, 1});
    EXPECT_NEAR(inputs.low, expected_inputs.low, input_step);
    EXPECT_NEAR(inputs.high, expected_inputs.high, input_step);
    const auto share = [&](double up) {
      return whole_values.low + up * (whole_values.high - whole_values.low);
    };
    const AxisRange expected_values =
        c.values ? AxisRange{share(c.values->low), share(c.values->high)} : whole_values;
    EXPECT_NEAR(values.low, expected_values.low, value_step);
    EXPECT_NEAR(values.high, expected_values.high, value_step);
  }
  drag(pixel(0.5, 0.5), pixel(0.5, 0.5) + QPoint(tiny - 1, tiny - 1));
  EXPECT_FALSE(chart.zoomed());
  drag(pixel(0.2, 0.8), pixel(0.6, 0.4));
  ASSERT_TRUE(chart.zoomed());
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, pixel(0.5, 0.5));
  EXPECT_FALSE(chart.zoomed());
}

// A click on the plot tells where, in the chart's Input and values, and zooms nothing; points the
// owner marks are ringed in the highlight colour, on the screen and not in the chart's picture.
TEST_F(Readout, AClickTellsWhereAndMarkedPointsAreRinged) {
  QSignalSpy clicks(&chart, &PlotView::clicked);
  const AxisRange values = chart.valuesInView();
  drag(pixel(0.25, 0.5), pixel(0.25, 0.5) + QPoint(1, 1));
  EXPECT_FALSE(chart.zoomed());
  ASSERT_EQ(clicks.size(), 1);
  const QPointF at = clicks.front().front().toPointF();
  EXPECT_NEAR(at.x(), 0.25, 2 * input_pixel());
  EXPECT_NEAR(at.y(), (values.low + values.high) / 2, 2 * value_pixel());
  drag(pixel(0.2, 0.8), pixel(0.6, 0.4));
  EXPECT_EQ(clicks.size(), 1);  // a drag zooms, and is no click
  QTest::keyClick(&chart, Qt::Key_Escape);

  // Whether the ring's pixel, smoothed, is near the highlight colour.
  const QColor highlight = chart.palette().color(QPalette::Highlight);
  const QPoint ring = pixel(0.5, 0.5) + QPoint(7, 0);
  const auto ringed = [&](const QImage& image) {
    const QColor seen = image.pixelColor(ring);
    return std::abs(seen.red() - highlight.red()) + std::abs(seen.green() - highlight.green()) +
               std::abs(seen.blue() - highlight.blue()) <
           60;
  };
  EXPECT_FALSE(ringed(chart.grab().toImage()));
  chart.setMarked({QPointF(0.5, (values.low + values.high) / 2)});
  EXPECT_TRUE(ringed(chart.grab().toImage()));
  EXPECT_FALSE(ringed(written()));
}

// A chart of levels from below zero to 2.5 reads, steps and zooms in its own range; the readout
// rings the nearest dot or ring and passes over a shaded area.
TEST_F(Readout, AnInputOfItsOwnRangeIsReadAndZoomedWithinIt) {
  chart.plot({{"Band", PlotSeries::Kind::area, Qt::gray, 1, {{-0.5, -1}, {2.5, -1}, {2.5, 1}}},
              {"Dots", PlotSeries::Kind::points, Qt::black, 6, {{0.1, 0.5}, {2, -3}}},
              {"Rings", PlotSeries::Kind::rings, Qt::black, 6, {{1.2, 4}}}},
             "Level", "Residual", true, {-0.5, 2.5});
  EXPECT_EQ(chart.inputsInView(), (AxisRange{-0.5, 2.5}));
  const QList<std::optional<QPointF>> points = chart.pointsAt(1.5);
  ASSERT_EQ(points.size(), 3);
  EXPECT_FALSE(points[0]);
  EXPECT_EQ(points[1], QPointF(2, -3));
  EXPECT_EQ(points[2], QPointF(1.2, 4));

  const struct {
    const char* name;
    std::vector<Qt::Key> keys;
    double level;
  } cases[] = {
      {"the first key starts in the middle", {Qt::Key_Right}, 1.003},
      {"a step from the low end", {Qt::Key_Home, Qt::Key_Right}, -0.497},
      {"the high end", {Qt::Key_End}, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart.hideReadout();
    for (const Qt::Key key : c.keys) QTest::keyClick(&chart, key);
    ASSERT_TRUE(chart.readoutInput());
    EXPECT_NEAR(*chart.readoutInput(), c.level, 1e-12);
  }
  QTest::mouseMove(&chart, pixel(2, 0.5));
  EXPECT_NEAR(*chart.readoutInput(), 2, 3 * input_pixel());
  chart.showReadout(-7);
  EXPECT_EQ(chart.readoutInput(), -0.5);

  // Dragged beyond the plot, the zoom ends at its edge, a pixel short of the range's end.
  const double step = input_pixel();
  drag(pixel(1, 0.9), pixel(3, 0.1));
  ASSERT_TRUE(chart.zoomed());
  EXPECT_NEAR(chart.inputsInView().low, 1, step);
  EXPECT_NEAR(chart.inputsInView().high, 2.5, 1.5 * step);
  for (int notch = 0; notch < 40; ++notch) wheel(pixel(1.5, 0.5), 120);
  EXPECT_NEAR(chart.inputsInView().high - chart.inputsInView().low, 0.03, 1e-9);
}

// The wheel and + and - zoom in and out around the pointer or the readout, which stays where it
// is drawn, never narrower than a zoom may be nor wider than the whole chart.
TEST_F(Readout, TheWheelAndTheKeysZoomAroundThePointer) {
  wheel(pixel(0.25, 0.5), 120);
  ASSERT_TRUE(chart.zoomed());
  AxisRange inputs = chart.inputsInView();
  EXPECT_NEAR(inputs.high - inputs.low, 0.8, 1e-12);
  EXPECT_NEAR((0.25 - inputs.low) / (inputs.high - inputs.low), 0.25, input_pixel());
  wheel(pixel(0.25, 0.5), -120);
  EXPECT_FALSE(chart.zoomed());
  wheel(pixel(0.25, 0.5), -1200);
  EXPECT_FALSE(chart.zoomed());

  for (const int turned : {120 * 100, 120 * 100000}) {
    SCOPED_TRACE(turned);
    wheel(pixel(0.25, 0.5), turned);
    inputs = chart.inputsInView();
    const AxisRange values = chart.valuesInView();
    EXPECT_NEAR(inputs.high - inputs.low, 0.01, 1e-12);
    EXPECT_GT(values.high - values.low, 0);
    EXPECT_TRUE(std::isfinite(values.low) && std::isfinite(values.high));
    EXPECT_FALSE(written().isNull());  // and it draws
    QTest::keyClick(&chart, Qt::Key_Escape);
  }
  wheel(pixel(0.25, 0.5), -120 * 100000);
  EXPECT_FALSE(chart.zoomed());

  chart.showReadout(0.75);
  QTest::keyClick(&chart, Qt::Key_Plus);
  inputs = chart.inputsInView();
  EXPECT_NEAR(inputs.high - inputs.low, 0.8, 1e-12);
  EXPECT_NEAR((0.75 - inputs.low) / (inputs.high - inputs.low), 0.75, 1e-12);
  QTest::keyClick(&chart, Qt::Key_Minus);
  EXPECT_FALSE(chart.zoomed());
}

// A zoomed chart's series are cut at the plot's edge in its drawing as in its picture: nothing of
// their colours stands over the axes' labels and titles, and the drawing looks as the picture
// does, give or take the smoothing of the text's and the shapes' edges. Only the series are
// coloured, the axes grey.
TEST_F(Readout, IsCutAtThePlotsEdgeInItsDrawingAsInItsPicture) {
  chart.plot(
      {{"Band", PlotSeries::Kind::area, Qt::green, 1, {{0, 0.2}, {1, 0.2}, {1, 0.45}, {0, 0.45}}},
       {"Line", PlotSeries::Kind::line, Qt::blue, 4, {{0, 0}, {1, 1}}},
       {"Dots", PlotSeries::Kind::points, Qt::red, 12, {{0.35, 0.3}, {0.5, 0.55}}},
       {"Rings", PlotSeries::Kind::rings, Qt::red, 12, {{0.6, 0.6}, {0.65, 0.45}}}},
      "Input", "Output", false);
  drag(pixel(0.35, 0.6), pixel(0.65, 0.3));  // a dot and two rings on the edges
  ASSERT_TRUE(chart.zoomed());
  const QRect area = chart.plotArea();
  const QImage picture = written();
  const QImage drawing = drawn();
  const auto coloured = [](const QColor& color) { return color.hsvSaturation() > 60; };
  int in_colour = 0, unlike = 0;
  for (int y = 0; y < chart.height(); ++y) {
    for (int x = 0; x < chart.width(); ++x) {
      const QColor pictured = picture.pixelColor(x, y), drawn_there = drawing.pixelColor(x, y);
      if (!area.contains(x, y)) {
        ASSERT_FALSE(coloured(pictured)) << "picture at " << x << ", " << y;
        ASSERT_FALSE(coloured(drawn_there)) << "drawing at " << x << ", " << y;
      }
      in_colour += coloured(pictured);
      unlike += std::max({std::abs(pictured.red() - drawn_there.red()),
                          std::abs(pictured.green() - drawn_there.green()),
                          std::abs(pictured.blue() - drawn_there.blue())}) > 64;
    }
  }
  EXPECT_GT(in_colour, area.width() * area.height() / 4);
  EXPECT_LT(unlike, chart.width() * chart.height() / 100);
}

// The chart leaves the window as the user sees it, zoomed, but without the readout.
TEST_F(Readout, IsLeftOutOfTheChartsPicture) {
  const QImage whole = written();
  chart.showReadout(0.5);
  EXPECT_EQ(written(), whole);
  QTest::keyClick(&chart, Qt::Key_Plus);
  EXPECT_NE(written(), whole);
}

}  // namespace
}  // namespace fillmap::testing

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

#include "plot_view_test.moc"
