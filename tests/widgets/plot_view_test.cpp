// The Chart page's own charts: the value axis ticks on round numbers that take in the whole
// range, with just the decimals that tell them apart; the chart taken away as a picture or a
// drawing.

#include "widgets/plot_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <limits>

namespace fillmap::testing {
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

}  // namespace
}  // namespace fillmap::testing
