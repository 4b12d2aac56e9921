// The table stage: captions, rows and column titles, byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "recording_view.h"
#include "store/my_dataset.h"

namespace fillmap {
namespace {

using testing::calculate;
using testing::RecordingView;
using enum ParameterField;
using Row = std::array<std::string, 5>;

// Steps the store from First until Eof and reads the five fields in table_columns order (Point,
// Input, Output, Height, Volume) as texts, so the store's cursor ends past its last row.
std::vector<Row> rows_of(TDataSet& table) {
  std::vector<Row> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    Row row;
    for (int i = 0; i < 5; ++i) row[i] = table.FieldByName(table_columns[i].field).AsString();
    rows.push_back(row);
  }
  return rows;
}

// Takes one field index from every row, so a whole column can be compared as a single vector.
std::vector<std::string> column(const std::vector<Row>& rows, int field) {
  std::vector<std::string> texts;
  for (const auto& row : rows) texts.push_back(row[field]);
  return texts;
}

// Pads on the left to the 11 characters every store field holds, so "0.063" becomes six blanks
// then "0.063"; the text must not be longer than 11, since 11 - size is unsigned.
std::string right(const std::string& text) { return std::string(11 - text.size(), ' ') + text; }

class GenerateTable : public ::testing::Test {
 protected:
  // The comma test changes the process-wide separator, and later tests expect '.', so it is
  // restored after every test.
  void TearDown() override { format_settings().decimal_separator = '.'; }
  // Clearing the log first means view.log holds only this calculation's lines; the rows are read
  // back after calculate has filled the store.
  std::vector<Row> run() {
    view.log.clear();
    EXPECT_TRUE(calculate(view, table, tank));
    return rows_of(table);
  }

  RecordingView view;
  TMyDataSet table;
  TankState tank;
};

// Point i of 15 has input i/16, so point 1 is 0.0625, shown as "0.063", at height 0.625 of d = 10.
// Its cap volume is pi*0.625^2*(15-0.625)/3 = 5.880, and its output is 5.880/523.599, shown as
// "0.011".
TEST_F(GenerateTable, StartValuesGiveTheSphereTableByteForByte) {
  const char* expected[17][5] = {
      {"", "0.000", "0.000", "0.000", "0.000"},     {"1", "0.063", "0.011", "0.625", "5.880"},
      {"2", "0.125", "0.043", "1.250", "22.498"},   {"3", "0.188", "0.092", "1.875", "48.320"},
      {"4", "0.250", "0.156", "2.500", "81.812"},   {"5", "0.313", "0.232", "3.125", "121.440"},
      {"6", "0.375", "0.316", "3.750", "165.670"},  {"7", "0.438", "0.407", "4.375", "212.968"},
      {"8", "0.500", "0.500", "5.000", "261.799"},  {"9", "0.563", "0.593", "5.625", "310.631"},
      {"10", "0.625", "0.684", "6.250", "357.929"}, {"11", "0.688", "0.768", "6.875", "402.159"},
      {"12", "0.750", "0.844", "7.500", "441.786"}, {"13", "0.813", "0.908", "8.125", "475.278"},
      {"14", "0.875", "0.957", "8.750", "501.100"}, {"15", "0.938", "0.989", "9.375", "517.719"},
      {"", "1.000", "1.000", "10.000", "523.599"},
  };
  const auto rows = run();
  // 15 points plus the empty and full rows at the two ends.
  ASSERT_EQ(rows.size(), 17u);
  for (int r = 0; r < 17; ++r)
    for (int f = 0; f < 5; ++f) EXPECT_EQ(rows[r][f], right(expected[r][f])) << r << " " << f;
  // The zero and span lines come before the titles of columns 3 and 4, which carry the start units
  // meters and m3.
  const std::vector<std::string> log = {"page output", "zero  Zero  = 0.000",
                                        "span  Span = 523.599", "title 3 Height (meters)",
                                        "title 4 Volume (m3)"};
  EXPECT_EQ(view.log, log);
  // The store stays open on its last row.
  EXPECT_TRUE(table.Active());
}

// With n points the inputs are i/(n+1) over n+2 rows. For 25 points that is 1/26 = 0.03846, shown
// as "0.038", then "0.077" and "0.115".
TEST_F(GenerateTable, InputsRunInEqualStepsForEveryPointCount) {
  struct Case {
    const char* points;
    std::vector<std::string> first_inputs;
    std::size_t rows;
  };
  const Case cases[] = {
      {"1", {"0.000", "0.500", "1.000"}, 3},
      {"2", {"0.000", "0.333", "0.667", "1.000"}, 4},
      {"25", {"0.000", "0.038", "0.077", "0.115"}, 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    // The point count is read from the view's text for that field, as typed.
    view.texts[points] = c.points;
    const auto rows = run();
    ASSERT_EQ(rows.size(), c.rows);
    for (std::size_t i = 0; i < c.first_inputs.size(); ++i)
      EXPECT_EQ(rows[i][1], right(c.first_inputs[i]));
    EXPECT_EQ(rows.back()[1], right("1.000"));
    EXPECT_EQ(rows.back()[2], right("1.000"));
    // The empty and full rows carry no point number, only blanks.
    EXPECT_EQ(rows.front()[0], std::string(11, ' '));
    EXPECT_EQ(rows.back()[0], std::string(11, ' '));
    // The rows between them are numbered 1 to n.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i)
      EXPECT_EQ(rows[i][0], right(std::to_string(i)));
  }
}

// The full sphere of d = 30 is 14137.17 m3, or about 1.4137e7 liters, which is printed in the
// exponent form.
TEST_F(GenerateTable, LargeVolumesTakeTheGeneralForm) {
  view.texts[diameter] = "30";
  view.volume_text = "liters";
  const auto rows = run();
  // log[2] is the span line and log[4] the Volume title, in the order the previous tests fix.
  EXPECT_EQ(view.log[2], "span  Span = 1.413717E7");
  EXPECT_EQ(rows.back()[4], right("1.413717E7"));
  EXPECT_EQ(view.log[4], "title 4 Volume (liters)");
}

TEST_F(GenerateTable, UnitsConvertWithTheirFloatFactors) {
  run();
  const long double full = tank.max_volume;  // the full sphere of d = 10, in m3
  // Each factor is r(r(s^3) / v) of the 32-bit table entries: 0.001 is not exact as a float,
  // so a cubic metre holds 999.99994 liters.
  const long double foot = 0.3048f;
  const float cubic_foot = static_cast<float>(foot * 0.3048f * 0.3048f);
  struct Case {
    int size, volume;
    const char *size_text, *volume_text;
    float factor;
  };
  const Case cases[] = {
      {0, 1, "meters", "liters", 999.99994f},
      {1, 2, "feet", "US gal",
       static_cast<float>(cubic_foot / static_cast<long double>(0.0037854109f))},
      {0, 3, "meters", "ft3", static_cast<float>(1 / static_cast<long double>(0.02831685f))},
  };
  // Checks the premise of the liters case: 1/0.001f, rounded to float, is 999.99994f and not 1000.
  EXPECT_EQ(static_cast<float>(1 / static_cast<long double>(0.001f)), 999.99994f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume_text);
    view.size_text = c.size_text;
    view.volume_text = c.volume_text;
    // Each case runs on the same fixture, and only the unit texts change between runs.
    run();
    EXPECT_EQ(view.log[3], std::string("title 3 Height (") + c.size_text + ")");
    EXPECT_EQ(view.log[4], std::string("title 4 Volume (") + c.volume_text + ")");
    // The geometry works in cubic size units: d = 10 feet holds 523.5988 cubic feet.
    EXPECT_EQ(tank.max_volume, static_cast<float>(full * c.factor));
  }
}

// 25 points give 27 rows. Refilling with 3 points must give exactly 5 rows, with inputs in
// quarters, so no row from the first run survives.
TEST_F(GenerateTable, RefillWithFewerRowsLeavesNoOldRow) {
  view.texts[points] = "25";
  run();
  view.texts[points] = "3";
  const auto rows = run();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(column(rows, 1),
            (std::vector<std::string>{right("0.000"), right("0.250"), right("0.500"),
                                      right("0.750"), right("1.000")}));
  // A second identical run gives the same texts.
  EXPECT_EQ(run(), rows);
}

TEST_F(GenerateTable, CommaSeparatorIsUsedForEveryNumber) {
  // Restored to '.' by TearDown.
  format_settings().decimal_separator = ',';
  const auto rows = run();
  // Both the log and the store's texts use the separator.
  EXPECT_EQ(view.log[2], "span  Span = 523,599");
  EXPECT_EQ(rows[1][1], right("0,063"));
}

// The first run fills the store, so the test shows that the failing run empties and closes it.
TEST_F(GenerateTable, EqualVolumesFaultAtTheFirstRowAndKeepWhatWasDone) {
  run();
  // A sphere so small that its volumes round to 0 divides 0 by 0 in the first row's Output.
  view.texts[diameter] = "1e-20";
  view.log.clear();
  // The fault reaches the caller as an exception, not as a false return.
  EXPECT_THROW(calculate(view, table, tank), EInvalidOp);
  const std::vector<std::string> expected = {"page output", "zero  Zero  = 0.000",
                                             "span  Span = 0.000"};
  EXPECT_EQ(view.log, expected);  // no column titles, the output page stays
  EXPECT_FALSE(table.Active());   // emptied and closed
}

// The one description every writer reads: the store's fields, the titles and the unit lists.
TEST(TableDescription, NamesTheFieldsTitlesAndUnitsEveryWriterShows) {
  using ::testing::ElementsAre;
  using ::testing::StrEq;
  // Reads the field names and titles from the one shared description.
  std::vector<std::string> fields, titles;
  for (const TableColumn& column : table_columns) {
    fields.emplace_back(column.field);
    titles.emplace_back(column.title);
  }
  EXPECT_THAT(fields, ElementsAre("Point", "Input", "Output", "Height", "Volume"));
  EXPECT_THAT(titles, ElementsAre("Point", "Input (norm)", "Output (norm)", "Height", "Volume"));
  EXPECT_THAT(size_units, ElementsAre(StrEq("meters"), StrEq("feet")));
  EXPECT_THAT(volume_units,
              ElementsAre(StrEq("m3"), StrEq("liters"), StrEq("US gal"), StrEq("ft3")));
  EXPECT_EQ(title_with_unit(height_column, "feet"), "Height (feet)");
  EXPECT_EQ(title_with_unit(volume_column, "US gal"), "Volume (US gal)");

  // The store holds exactly these fields, each an 11-character text.
  TMyDataSet table;
  // Writes a row of field_width 'x's into every field and reads each back whole, so no field is
  // narrower than field_width.
  table.Open();
  table.Append();
  for (const TableColumn& column : table_columns)
    table.FieldByName(column.field).SetAsString(std::string(field_width, 'x'));
  table.Post();
  for (const TableColumn& column : table_columns)
    EXPECT_EQ(table.FieldByName(column.field).AsString(), std::string(field_width, 'x'));
}

// The numbers of the report's title band, from the tank state as a calculation leaves it: d, L,
// L1, the angle in degrees, h1, h2, ZERO and SPAN.
TEST(ReportFigures, TurnTheAngleIntoDegreesAndKeepSpanExtended) {
  struct Case {
    const char* name;
    TankState tank;
    std::vector<std::string> figures;
  };
  // Thirty degrees is converted to radians in long double and stored as float, as a tank state
  // holds it; the report must turn it back into "30.000".
  const float thirty_degrees = static_cast<float>(30 * 0.017453292519943295L);
  const Case cases[] = {
      {"start values",
       {.diameter = 10, .max_signal = 10, .max_volume = 523.5988f},
       {"10.000", "0.000", "0.000", "0.000", "0.000", "10.000", "0.000", "523.599"}},
      {"inclined by 30 degrees",
       {.diameter = 2, .angle = thirty_degrees, .length_cyl = 10, .min_signal = 0.5f},
       {"2.000", "10.000", "0.000", "30.000", "0.500", "0.000", "0.000", "0.000"}},
      // As a float, the span 8388608.5 would round to 8388608.
      {"span not rounded to a float",
       {.zero_volume = 0.5f, .max_volume = 8388609},
       {"0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.500", "8388609.000"}},
      {"eight digits in the general form",
       {.max_volume = 14137167},
       {"0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "1.413717E7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The eight texts come back in the order the vector lists them: d, L, L1, angle, h1, h2, ZERO,
    // SPAN.
    const ReportFigures f = report_figures(c.tank);
    EXPECT_EQ((std::vector<std::string>{f.diameter, f.length_cyl, f.length_con, f.angle_degrees,
                                        f.min_signal, f.max_signal, f.zero, f.span}),
              c.figures);
  }
}

}  // namespace
}  // namespace fillmap
