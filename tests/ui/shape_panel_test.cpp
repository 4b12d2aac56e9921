// The shape panel of the input page: what a choice of shape enables, keeps, empties and shows.

#include <QComboBox>
#include <QKeySequence>

#include "window_fixture.h"

namespace fillmap::testing {
namespace {

// Each test starts with the input page shown, because the constructor clicks its tab before the
// test body runs.
class ShapePanel : public WindowTest {
 protected:
  ShapePanel() { click_tab("TabSheetInput"); }

  // Enters valid values for every shape and calculates, so that there are results to discard.
  void calculate_with_typed_values() {
    // The cone length and the angle are typed only when the current shape enables them, so the
    // same helper works before a choice of any shape.
    enter("Ed_diameter", "4");
    enter("Ed_points", "9");
    enter("Ed_length_cyl", "7");
    if (find("Ed_length_con")->isEnabled()) enter("Ed_length_con", "3");
    if (find("Ed_angle")->isEnabled()) enter("Ed_angle", "12");
    enter("Ed_min_signal", "1");
    enter("Ed_max_signal", "2");
    click("BtnCalculate");
    // An ASSERT inside a void helper returns only from the helper, so a failed calculation stops
    // the filling here while the calling test goes on.
    ASSERT_EQ(grid()->rowCount(), 11);
    // The calculation leaves the window on another page; going back to the input page lets the
    // next choice click a shape item.
    click_tab("TabSheetInput");
  }

  // The field's text and whether it and its labels are enabled.
  void expect_row(const char* field, std::initializer_list<const char*> labels, const char* text,
                  bool enabled) {
    SCOPED_TRACE(field);
    // The parameter named field hides the member function, so the member has to be reached through
    // this.
    EXPECT_EQ(this->field(field), text);
    EXPECT_EQ(find(field)->isEnabled(), enabled);
    // The label's name is streamed into each failure, because a row such as the angle has two
    // labels.
    for (const char* label : labels) EXPECT_EQ(find(label)->isEnabled(), enabled) << label;
  }
};

TEST_F(ShapePanel, AChoiceSwitchesTheRowsAndPictureAndDiscardsTheResults) {
  // A null row text means the row is expected emptied and disabled; any other text, including an
  // empty one, means enabled with that text.
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    std::uint8_t code;
    const char* length_cyl;  // nullptr: emptied and disabled
    const char* length_con;
    const char* angle;
    const char* picture;
    const char* caption;
  };
  const Case cases[] = {
      {"cylinder to conical", "ShapeFlatEnds", "ShapeConical", 1, "7", "", nullptr, "ImageConTank",
       "Conical tank"},
      {"conical to cylinder", "ShapeConical", "ShapeDeepEnds", 4, "7", nullptr, "0", "ImageCylTank",
       "Cylindrical (deep ends) tank"},
      {"between two cylinders", "ShapeFlatEnds", "ShapeHemisphericalEnds", 5, "7", nullptr, "0",
       "ImageCylTank", "Cylindrical (hemispherical ends) tank"},
      {"conical to spherical", "ShapeConical", "ShapeSpherical", 0, nullptr, nullptr, nullptr,
       "ImageSphTank", "Spherical tank"},
      {"cylinder to spherical", "ShapeShallowEnds", "ShapeSpherical", 0, nullptr, nullptr, nullptr,
       "ImageSphTank", "Spherical tank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    choose(c.before);
    // Feet are chosen before calculating so the test can check that a change of shape keeps the
    // size unit and the column titles that use it.
    find<QComboBox>("SizeUnits")->setCurrentText("feet");
    calculate_with_typed_values();
    choose(c.after);

    // The code is the item's place in the shape list, counted from 0 for ShapeSpherical, so
    // ShapeDeepEnds gives 4.
    EXPECT_EQ(form.tank().tank_shape, c.code);
    expect_row("Ed_diameter", {"Lb_diameter"}, "4", true);
    expect_row("Ed_length_cyl", {"Lb_length_cyl"}, c.length_cyl ? c.length_cyl : "",
               c.length_cyl != nullptr);
    expect_row("Ed_length_con", {"Lb_length_con"}, c.length_con ? c.length_con : "",
               c.length_con != nullptr);
    expect_row("Ed_angle", {"Lb_angle", "Lb_angle1"}, c.angle ? c.angle : "", c.angle != nullptr);
    // The signal rows go back to their start texts, while the diameter of 4 and the 9 points
    // survive the change.
    expect_row("Ed_min_signal", {"Lb_min_signal"}, "min", true);
    expect_row("Ed_max_signal", {"Lb_max_signal"}, "max", true);
    expect_row("Ed_points", {"Lb_points"}, "9", true);

    auto* pictures = find("PanelImages");
    // Visibility is judged relative to PanelImages, so exactly the picture of the new shape must
    // show whether or not the panel itself is on screen.
    for (const char* picture : {"ImageSphTank", "ImageConTank", "ImageCylTank"})
      EXPECT_EQ(find(picture)->isVisibleTo(pictures), QLatin1String(picture) == c.picture)
          << picture;
    EXPECT_EQ(text("TextTankImage"), c.caption);
    EXPECT_EQ(text("TextTankShape"), c.caption);
    // The question marks show that the zero and span of the discarded calculation are gone, just
    // as the grid is left with no rows.
    EXPECT_EQ(text("TextZero"), " Zero  = ?");
    EXPECT_EQ(text("TextSpan"), " Span = ?");
    EXPECT_EQ(grid()->rowCount(), 0);
    // The column titles keep the units of the last calculation.
    EXPECT_EQ(column_title(3), "Height (feet)");
    EXPECT_EQ(page(), page("TabSheetInput"));
    EXPECT_EQ(find<QComboBox>("SizeUnits")->currentText(), "feet");
  }
}

// The second click on the conical item must keep the typed signals, the cone length, the zero text
// and all 11 rows of results.
TEST_F(ShapePanel, ChoosingTheSelectedShapeAgainChangesNothing) {
  choose("ShapeConical");
  calculate_with_typed_values();
  const QString zero = text("TextZero");
  choose("ShapeConical");
  EXPECT_EQ(field("Ed_min_signal"), "1");
  EXPECT_EQ(field("Ed_max_signal"), "2");
  EXPECT_EQ(field("Ed_length_con"), "3");
  EXPECT_EQ(text("TextZero"), zero);
  EXPECT_EQ(grid()->rowCount(), 11);
}

// The arrow keys move through the items in their order, round at both ends, and every move is a
// choice of shape.
TEST_F(ShapePanel, ArrowKeysChooseTheShapesInItemOrder) {
  // With codes 0 to 5 in item order, the last two cases prove the wrap: Down on
  // ShapeHemisphericalEnds (5) reaches 0, and Up on ShapeSpherical reaches 5.
  const struct {
    const char* from;
    Qt::Key key;
    const char* to;
    std::uint8_t code;
  } cases[] = {
      {"ShapeSpherical", Qt::Key_Down, "ShapeConical", 1},
      {"ShapeSpherical", Qt::Key_Right, "ShapeConical", 1},
      {"ShapeFlatEnds", Qt::Key_Down, "ShapeShallowEnds", 3},
      {"ShapeShallowEnds", Qt::Key_Left, "ShapeFlatEnds", 2},
      {"ShapeHemisphericalEnds", Qt::Key_Down, "ShapeSpherical", 0},
      {"ShapeSpherical", Qt::Key_Up, "ShapeHemisphericalEnds", 5},
      {"ShapeDeepEnds", Qt::Key_Up, "ShapeShallowEnds", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + QKeySequence(c.key).toString().toStdString());
    choose(c.from);
    // The typed minimum is there so that the check of "min" below proves the key press acted as a
    // real choice of shape, which resets the signals.
    enter("Ed_min_signal", "1");
    // The key click goes to the item that has focus, and the focus must end on the newly chosen
    // item.
    find(c.from)->setFocus();
    QTest::keyClick(find(c.from), c.key);
    auto* to = find<QAbstractButton>(c.to);
    EXPECT_TRUE(to->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), to);
    EXPECT_EQ(form.tank().tank_shape, c.code);
    EXPECT_EQ(field("Ed_min_signal"), "min");
    EXPECT_EQ(text("TextTankShape"), to->text() + " tank");
  }
}

}  // namespace
}  // namespace fillmap::testing
