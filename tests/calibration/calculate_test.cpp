// The calculation as the window runs it, through a view that records every call.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "platform/exceptions.h"
#include "recording_view.h"
#include "store/my_dataset.h"

namespace fillmap {
namespace {

using testing::calculate;
using testing::RecordingView;
using enum ParameterField;

// The state lives in the fixture: the view logs each call and holds the typed texts, table is the
// store the rows land in, and tank keeps the values read, which stay from one calculate call to
// the next within a test.
class Calculate : public ::testing::Test {
 protected:
  // A cylinder with flat ends the user has typed in: d 2, L 10, angle 30.
  void choose_cylinder() {
    tank.tank_shape = 2;
    view.texts[diameter] = "2";
    view.texts[length_cyl] = "10";
    view.texts[angle] = "30";
  }
  void choose_cone() {
    tank.tank_shape = 1;
    view.texts[diameter] = "2";
    view.texts[length_cyl] = "3";
    view.texts[length_con] = "1";
  }

  RecordingView view;
  TMyDataSet table;
  TankState tank;
};

struct Rejection {
  const char* name;
  int shape;
  ParameterField field;
  const char* text;
  const char* message;
  const char* focus;
};

// A refusal logs a fixed sequence: the output page, a beep, the message box, the input page, and
// focus on the field at fault.
TEST_F(Calculate, RejectsTheFirstFailingValueWithBeepBoxPageAndFocus) {
  const Rejection cases[] = {
      {"26 points", 0, points, "26", "Invalid number of points !", "points"},
      {"0 points", 0, points, "0", "Invalid number of points !", "points"},
      {"zero diameter", 0, diameter, "0", "Invalid diameter (d) !", "diameter"},
      {"negative diameter", 0, diameter, "-1", "Invalid diameter (d) !", "diameter"},
      {"tiny diameter rounds to 0", 0, diameter, "1e-50", "Invalid diameter (d) !", "diameter"},
      {"zero length", 2, length_cyl, "0", "Invalid length of cylinder (L) !", "length_cyl"},
      {"right angle", 2, angle, "90", "Invalid angle of inclination (x) !", "angle"},
      {"negative angle", 5, angle, "-1", "Invalid angle of inclination (x) !", "angle"},
      {"negative cone", 1, length_con, "-0.1", "Invalid length of cone (L1) !", "length_con"},
      {"negative h1", 0, min_signal, "-0.5", "Invalid height (h1) !", "min_signal"},
      {"negative h2", 0, max_signal, "-2", "Invalid height (h2) !", "max_signal"},
      {"h2 above the top", 0, max_signal, "11", "Invalid height (h2) !", "max_signal"},
      {"h2 at the bottom", 0, max_signal, "0", "Height (h1) must be less than height (h2) !",
       "min_signal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are reset so that one case's texts and values do not reach the next.
    tank = TankState{};
    view = RecordingView{};
    // Shape 1 loads the cone's texts, any shape from 2 the cylinder's, and shape 0 keeps the start
    // texts; the case's field and text then override one value.
    if (c.shape == 1) choose_cone();
    if (c.shape >= 2) choose_cylinder();
    // Set after the presets, since choose_cylinder always writes 2 and the case may need another
    // shape from 2 on.
    tank.tank_shape = static_cast<std::uint8_t>(c.shape);
    view.texts[c.field] = c.text;
    EXPECT_FALSE(calculate(view, table, tank));
    const std::vector<std::string> expected = {"page output", "beep",
                                               std::string("box ") + c.message, "page input",
                                               std::string("focus ") + c.focus};
    EXPECT_EQ(view.log, expected);
  }
}

// Equal heights fail the h1 < h2 rule, and that rule's focus is the minimum field.
TEST_F(Calculate, EqualHeightsAreRefusedAtTheMinimumField) {
  view.texts[min_signal] = "5";
  view.texts[max_signal] = "5";
  EXPECT_FALSE(calculate(view, table, tank));
  EXPECT_EQ(view.log.at(2), "box Height (h1) must be less than height (h2) !");
  EXPECT_EQ(view.log.back(), "focus min_signal");
}

// Fields are read and checked in turn, so the run stops at the points and never stores the
// diameter.
TEST_F(Calculate, OnlyTheFirstFailureIsReported) {
  view.texts[points] = "0";
  view.texts[diameter] = "0";
  EXPECT_FALSE(calculate(view, table, tank));
  EXPECT_EQ(view.log.at(2), "box Invalid number of points !");
  EXPECT_EQ(view.log.back(), "focus points");
  EXPECT_EQ(tank.diameter, 0.0f);  // the diameter after it was not read
}

// Tables the instrument's single precision cannot resolve: Outputs that leave 0..1 or fall, or
// that move in float steps coarser than a printed digit. They are refused with one box, at the
// field at fault, and nothing reaches the store; the tank itself is known for the true geometry.
TEST_F(Calculate, TablesTheModelCannotResolveAreRefusedButKeepTheirTank) {
  // Both messages point to the table from true geometry, which stays right where the float table
  // would not.
  const std::string too_close =
      "Heights (h1) and (h2) are too close together for the instrument's single precision: its "
      "table would be wrong. The table from true geometry is right: fillmap-table --model exact, "
      "or the Chart page.";
  const std::string too_small =
      "The angle of inclination (x) is too small for the instrument's single precision: its "
      "table would be wrong. The table from true geometry is right: fillmap-table --model exact, "
      "or the Chart page.";
  // Each case names the shape, the texts over the start ones, the expected box and the field that
  // takes the focus.
  struct Case {
    const char* name;
    int shape;
    std::map<ParameterField, std::string> texts;
    std::string message;
    const char* focus;
  } cases[] = {
      {"Outputs below 0",
       5,
       {{diameter, "4"},
        {length_cyl, "2"},
        {angle, "0.01"},
        {min_signal, "1.9086"},
        {max_signal, "1.9087"},
        {points, "13"}},
       too_close,
       "min_signal"},
      {"a nearly level cylinder",
       2,
       {{diameter, "2"}, {length_cyl, "5"}, {angle, "0.000001"}},
       too_small,
       "angle"},
      {"Outputs in steps of a third",
       0,
       {{diameter, "2"}, {min_signal, "1.0000001"}, {max_signal, "1.0000003"}, {points, "3"}},
       too_close,
       "min_signal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view = RecordingView{};
    tank = TankState{};
    tank.tank_shape = static_cast<std::uint8_t>(c.shape);
    for (const auto& [field, text] : c.texts) view.texts[field] = text;
    EXPECT_FALSE(calculate(view, table, tank));
    const std::vector<std::string> expected = {"page output", "beep", "box " + c.message,
                                               "page input", std::string("focus ") + c.focus};
    EXPECT_EQ(view.log, expected);
    // A fresh store stays empty: a refused table never reaches it.
    EXPECT_EQ(table.RecordCount(), 0);

    // The calculation run directly from the same texts fails, yet still knows the tank, which the
    // true geometry needs.
    const Calculation outcome =
        fillmap::calculate({c.shape, view.texts, view.size_text, view.volume_text, {}});
    EXPECT_FALSE(outcome.passed());
    EXPECT_TRUE(outcome.tank_known());
  }
}

// A millimetre where a sphere is widest is well within the float steps; the same millimetre at
// its top holds a thousandth as much, and the model's volumes step by a seventh of it.
TEST_F(Calculate, CloseHeightsAreRefusedOnlyWhereTheModelCannotResolveThem) {
  // A sphere of diameter 2: a millimetre at its middle passes and fills the store with 17 rows.
  view.texts[diameter] = "2";
  view.texts[min_signal] = "1";
  view.texts[max_signal] = "1.001";
  EXPECT_TRUE(calculate(view, table, tank));
  EXPECT_EQ(table.RecordCount(), 17);

  // The same millimetre at the top is refused.
  view.texts[min_signal] = "1.999";
  view.texts[max_signal] = "2";
  EXPECT_FALSE(calculate(view, table, tank));
  EXPECT_EQ(table.RecordCount(), 17);  // the last table made stays
}

struct ConversionFailure {
  const char* name;
  ParameterField field;
  const char* text;
  const char* error;
  const char* focus;
};

// A text that is no number throws instead of being refused, so no beep or box is logged, only the
// page changes and the focus; the keywords match only as written, lowercase and without a blank,
// and 1e39 passes the largest float, about 3.4e38.
TEST_F(Calculate, TextsThatAreNoNumbersLeaveAsErrorsAfterPageAndFocus) {
  const ConversionFailure cases[] = {
      {"empty points", points, "", "'' is not a valid integer value", "points"},
      {"letters", diameter, "abc", "'abc' is not a valid floating point value", "diameter"},
      {"capital keyword", min_signal, "Min", "'Min' is not a valid floating point value",
       "min_signal"},
      {"keyword with a blank", min_signal, " min", "' min' is not a valid floating point value",
       "min_signal"},
      {"shouted keyword", max_signal, "MAX", "'MAX' is not a valid floating point value",
       "max_signal"},
      {"too large for a float", diameter, "1e39", "Floating point overflow", "diameter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view = RecordingView{};
    view.texts[c.field] = c.text;
    try {
      calculate(view, table, tank);
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    const std::vector<std::string> expected = {"page output", "page input",
                                               std::string("focus ") + c.focus};
    EXPECT_EQ(view.log, expected);
  }
}

// A good run comes first, so that there are volumes and rows to keep.
TEST_F(Calculate, FailureKeepsThePartialValuesAndTheLastResults) {
  ASSERT_TRUE(calculate(view, table, tank));
  const float zero = tank.zero_volume, max = tank.max_volume;
  // The cylinder's angle fails to convert after the diameter and the length were stored.
  choose_cylinder();
  view.texts[angle] = "abc";
  view.log.clear();
  EXPECT_THROW(calculate(view, table, tank), EConvertError);
  EXPECT_EQ(tank.diameter, 2.0f);
  EXPECT_EQ(tank.length_cyl, 10.0f);
  EXPECT_EQ(tank.angle, 0.0f);  // nothing was stored by the failed unit
  EXPECT_EQ(tank.min_signal, 0.0f);
  EXPECT_EQ(tank.max_signal, 0.0f);
  EXPECT_EQ(tank.zero_volume, zero);
  EXPECT_EQ(tank.max_volume, max);
  EXPECT_EQ(table.RecordCount(), 17);  // the rows of the last good run stay

  // With the angle right, h2 = 7 lies above the cylinder's top of 6.732 and is refused.
  view.texts[angle] = "30";
  view.texts[max_signal] = "7";
  view.log.clear();
  EXPECT_FALSE(calculate(view, table, tank));
  EXPECT_EQ(tank.max_signal, 7.0f);  // the failing value is stored before its check
  EXPECT_EQ(tank.zero_volume, zero);
  // A refused run writes no column title, which a good run logs last.
  for (const auto& entry : view.log) EXPECT_EQ(entry.find("title"), std::string::npos);
}

// The start shape reads neither length nor the angle, so their junk texts are never converted and
// those values stay 0.
TEST_F(Calculate, ReadsOnlyTheFieldsOfTheShape) {
  view.texts[length_cyl] = "junk";
  view.texts[angle] = "junk";
  view.texts[length_con] = "junk";
  ASSERT_TRUE(calculate(view, table, tank));
  EXPECT_EQ(tank.length_cyl, 0.0f);
  EXPECT_EQ(tank.angle, 0.0f);
  EXPECT_EQ(tank.length_con, 0.0f);
}

TEST_F(Calculate, MaximumHeightOfEachShapeBoundsH2) {
  choose_cylinder();
  ASSERT_TRUE(calculate(view, table, tank));
  // The height of the inclined cylinder: L sin 30° + d cos 30° = 5 + 1.732 = 6.732, which bounds
  // h2.
  EXPECT_EQ(tank.max_signal, 6.732051f);
  // The angle is kept in radians, as a float.
  EXPECT_EQ(tank.angle, static_cast<float>(30 * 0.017453292519943295L));

  // 0 and just under 90 degrees pass; 90 itself is refused among the rejections.
  for (const char* accepted : {"0", "89.999999"}) {
    view.texts[angle] = accepted;
    EXPECT_TRUE(calculate(view, table, tank)) << accepted;
  }

  choose_cone();
  view.texts[length_con] = "0";
  ASSERT_TRUE(calculate(view, table, tank));
  EXPECT_EQ(tank.max_signal, 3.0f);  // a flat-bottomed tank: H = L
}

// The start texts pass untouched: h1 = 0 and h2 = 10, and the last call titles column 4 with the
// volume unit.
TEST_F(Calculate, StartValuesMakeTheTableOnTheOutputPage) {
  ASSERT_TRUE(calculate(view, table, tank));
  EXPECT_EQ(view.log.front(), "page output");
  EXPECT_EQ(tank.min_signal, 0.0f);
  EXPECT_EQ(tank.max_signal, 10.0f);
  EXPECT_EQ(view.log.back(), "title 4 Volume (m3)");
}

}  // namespace
}  // namespace fillmap
