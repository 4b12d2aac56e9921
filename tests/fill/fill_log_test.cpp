// The log of a measured fill: CSV as spreadsheets and people write it, read into the texts as
// given and written back unchanged; every broken log refused with one sentence naming the place.

#include "fill/fill_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complaint.h"

namespace fillmap::fill {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The tests compare what this returns with the exact sentence expected, so every refusal below is
// pinned word for word, not only the fact that a FillLogError was thrown.
std::string complaint(const auto& call) { return testing::complaint<FillLogError>(call); }

// Every case must read without complaint; the cells are compared as texts, so nothing here turns a
// cell into a number.
TEST(FillLogCsv, ReadsTheTextsAsGivenWhateverTheWayOfWriting) {
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> columns;
    Rows rows;
    // Expected true only where the header is split by semicolons; a comma inside a quoted or odd
    // header name does not make it false or true.
    bool decimal_comma;
  };
  // The case names say what each input tests; the expected rows show that quotes are removed but
  // blanks, carriage returns and quote characters inside unquoted cells are kept.
  const Case cases[] = {
      {"plain",
       "level,volume\n0.1,0\n0.25,100\n",
       {"level", "volume"},
       {{"0.1", "0"}, {"0.25", "100"}},
       false},
      {"CRLF, byte order mark, no line end at the end",
       "\xEF\xBB\xBFlevel,volume\r\n0.1,0\r\n0.25,100",
       {"level", "volume"},
       {{"0.1", "0"}, {"0.25", "100"}},
       false},
      {"blank lines anywhere",
       "\n  \r\nlevel,volume\n\n0.1,0\n \t \n0.25,100\n\n",
       {"level", "volume"},
       {{"0.1", "0"}, {"0.25", "100"}},
       false},
      {"semicolons and decimal commas",
       "level;added\n0,1;0\n0,25;100\n",
       {"level", "added"},
       {{"0,1", "0"}, {"0,25", "100"}},
       true},
      // The header alone decides: a comma in a name does not count.
      {"columns in any order, letter case and blanks kept",
       " Added ,run,LEVEL,exclude\n5,a,0.1,\n",
       {" Added ", "run", "LEVEL", "exclude"},
       {{"5", "a", "0.1", ""}},
       false},
      {"blanks in cells kept",
       "level,volume\n 0.1 , 0\t\n",
       {"level", "volume"},
       {{" 0.1 ", " 0\t"}},
       false},
      {"quotes hold separators, quotes and line breaks",
       "level,volume,run\n\"0,1\",\"1\"\"2\",\"a\r\nb;c\"\n\"\",0 ,\"x\"  \r\n",
       {"level", "volume", "run"},
       {{"0,1", "1\"2", "a\r\nb;c"}, {"", "0 ", "x"}},
       false},
      {"a quote inside a cell is a quote",
       "level,volume\n1\"2,a\"\n",
       {"level", "volume"},
       {{"1\"2", "a\""}},
       false},
      {"short rows end in empty cells",
       "level,volume,run\n0.1\n0.2,5\n",
       {"level", "volume", "run"},
       {{"0.1", "", ""}, {"0.2", "5", ""}},
       false},
      {"a carriage return before a separator is the cell's",
       "level,volume\n1\r,2\r\n",
       {"level", "volume"},
       {{"1\r", "2"}},
       false},
      {"UTF-8 texts",
       "level,volume,run\n1,2,F\xC3\xBCllung \xE2\x82\xAC \xF0\x9F\x9B\xA2\n",
       {"level", "volume", "run"},
       {{"1", "2", "F\xC3\xBCllung \xE2\x82\xAC \xF0\x9F\x9B\xA2"}},
       false},
      {"a header alone", "level,volume\n", {"level", "volume"}, {}, false},
  };
  // SCOPED_TRACE puts the case's name on any failure, since one loop runs every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // read_fill_log_csv returns the header as columns, the data rows padded to the header's width,
    // and whether the log writes decimal commas.
    const FillLog log = read_fill_log_csv(c.csv);
    EXPECT_EQ(log.columns, c.columns);
    EXPECT_EQ(log.rows, c.rows);
    EXPECT_EQ(log.decimal_comma, c.decimal_comma);
  }
}

TEST(FillLogCsv, RefusesBrokenLogsSayingWhereAndWhat) {
  struct Case {
    std::string csv;
    std::string problem;
  };
  // "level,volume" plus 62 ",run" makes exactly 64 cells; one more ",run" gives 65 and trips the
  // cell limit, while 64 passes it and the repeated "run" is refused instead, showing 64 cells are
  // allowed.
  const std::string wide_header = [] {
    std::string header = "level,volume";
    for (int i = 0; i < 62; ++i) header += ",run";
    return header;
  }();
  // The loop runs from 0 to 100000 inclusive, giving 100001 data rows, one over the row limit.
  const std::string many_rows = [] {
    std::string csv = "level,added\n";
    for (int i = 0; i <= 100000; ++i) csv += "1,1\n";
    return csv;
  }();
  // Column names are matched with blanks and letter case ignored, so " volume " counts as volume
  // and " Level" as a second "level"; a line break inside a quoted name is shown as a space in the
  // message.
  const Case cases[] = {
      {"", "The log is empty: its first line must name its columns."},
      {"\xEF\xBB\xBF \r\n\n", "The log is empty: its first line must name its columns."},
      {"level,depth\n",
       "The log's column \"depth\" is none of level, volume, added, temperature, "
       "tank_temperature, exclude or run."},
      {"level, volume ,\n",
       "The log's column \"\" is none of level, volume, added, temperature, tank_temperature, "
       "exclude or run."},
      {"level,\"vol\nume\"\n",
       "The log's column \"vol ume\" is none of level, volume, added, temperature, "
       "tank_temperature, exclude or run."},
      {"Volume\n1\n", "The log has no \"level\" column."},
      {"level;run\n", "The log has no \"volume\" or \"added\" column."},
      {"level,volume,added\n",
       "The log has both a \"volume\" and an \"added\" column; it takes one."},
      {"level,volume, Level\n", "The log has the column \"Level\" twice."},
      {"level,volume\n1,2\n3,4,5\n", "Row 2 has more cells than the log has columns."},
      {"level,volume\n1,\"2\n3,4\n", "Line 2: a quote opens a cell and nothing closes it."},
      {"level,volume\n\n\"1\"x,2\n", "Line 3: a cell goes on after its closing quote."},
      {"level,volume\n\"1\n\"x,2\n", "Line 3: a cell goes on after its closing quote."},
      {"level,volume\n1,2\n\xFF,3\n", "Line 3 is not UTF-8 text."},
      {"level,volume\n1,\xC3\n", "Line 2 is not UTF-8 text."},              // cut short
      {"level,volume\n1,\xC0\xAF\n", "Line 2 is not UTF-8 text."},          // overlong "/"
      {"level,volume\n1,\xE0\x80\xAF\n", "Line 2 is not UTF-8 text."},      // overlong "/"
      {"level,volume\n1,\xED\xA0\x80\n", "Line 2 is not UTF-8 text."},      // a surrogate
      {"level,volume\n1,\xF4\x90\x80\x80\n", "Line 2 is not UTF-8 text."},  // beyond U+10FFFF
      {"level,volume\n1,\xE2\x28\xA1\n",
       "Line 2 is not UTF-8 text."},  // a lead byte without its sequel
      {wide_header + ",run\n", "Line 1 has more than 64 cells."},
      {wide_header + "\n", "The log has the column \"run\" twice."},
      {"level,volume\n1," + std::string(1001, '2') + "\n",
       "Line 2 has a cell longer than 1000 characters."},
      {many_rows, "The log has more than 100000 rows."},
  };
  for (const Case& c : cases) {
    // Only the first 60 characters are traced, since many_rows is over 400000 characters long.
    SCOPED_TRACE(c.csv.substr(0, 60));
    EXPECT_EQ(complaint([&] { read_fill_log_csv(c.csv); }), c.problem);
  }
  // At the limits the log is read.
  EXPECT_EQ(read_fill_log_csv("level,volume\n1," + std::string(1000, '2')).rows.size(), 1u);
  // Dropping the last "1,1\n" leaves exactly 100000 rows, which is still read.
  EXPECT_EQ(read_fill_log_csv(many_rows.substr(0, many_rows.size() - 4)).rows.size(), 100000u);
}

// Texts that CSV has to quote, or that look as if it had, come back as they were.
TEST(FillLogCsv, WhatIsWrittenReadsBackAsTheSameLog) {
  // Each cell holds something CSV must quote or that looks quoted: separators of either kind,
  // quotes, line breaks, lone carriage returns and leading or trailing blanks.
  FillLog log{{" Level", "added", "run", "exclude"},
              {{"0.1", "0", "a,b", ""},
               {" 0.2 ", "1;5", "\"quoted\"", "1"},
               {"", "", "line\nbreak", "\r"},
               {"\"", "x\r", "  \"a\"", " "}},
              false};
  // Equality covers columns, rows and decimal_comma, so the writer must quote wherever the reader
  // would otherwise change a text.
  EXPECT_EQ(read_fill_log_csv(fill_log_csv(log)), log);
  log.decimal_comma = true;
  // With decimal_comma set, the log is written with semicolons, as the next test shows, and must
  // still come back unchanged.
  EXPECT_EQ(read_fill_log_csv(fill_log_csv(log)), log);
}

TEST(FillLogCsv, WritesCommasOrForDecimalCommasSemicolons) {
  FillLog log{{"level", "volume"}, {{"0.1", "0"}, {"0,2", "1"}}, false};
  // With commas as separators, "0,2" is quoted so that it stays one cell.
  EXPECT_EQ(fill_log_csv(log), "level,volume\n0.1,0\n\"0,2\",1\n");
  log.decimal_comma = true;
  // With semicolons as separators, "0,2" needs no quotes, and the point in "0.1" is written as
  // given.
  EXPECT_EQ(fill_log_csv(log), "level;volume\n0.1;0\n0,2;1\n");
}

// A tank file keeps the log as the window typed it; opening it checks it as a CSV file is.
TEST(FillLogTexts, ATankFilesLogIsTheLogAndItsSettingsStayBeside) {
  const FillLog log{{"level", "volume", "run"}, {{"0,1", "0", "A"}, {"0.2", "5", ""}}, true};
  // The settings map travels beside the log's texts and does not enter its columns or rows.
  const FillTexts texts = fill_file_texts(log, {{"fit", "geometry"}});
  EXPECT_EQ(texts.columns, log.columns);
  EXPECT_EQ(texts.rows, log.rows);
  EXPECT_TRUE(texts.decimal_comma);
  EXPECT_EQ(texts.settings, (std::map<std::string, std::string>{{"fit", "geometry"}}));
  // fill_log rebuilds the log from the texts and, as the cases below show, applies the same checks
  // as the CSV reader.
  EXPECT_EQ(fill_log(texts), log);

  struct Case {
    std::vector<std::string> columns;
    Rows rows;
    std::string problem;
  };
  // Unlike the CSV reader, which pads short rows with empty cells, a short row here is refused. 65
  // copies of "level" hit the column limit before any duplicate is found, and column numbers count
  // from 1.
  const Case cases[] = {
      {{}, {}, "The log has no \"level\" column."},
      {{"level", "temperature"}, {}, "The log has no \"volume\" or \"added\" column."},
      {{"level", "volume"}, {{"1", "2"}, {"3"}}, "Row 2 has fewer cells than the log has columns."},
      {{"level", "volume"},
       {{"1", std::string(1001, '2')}},
       "Row 1, column \"volume\" is longer than 1000 characters."},
      {{"level", std::string(1001, 'v')},
       {},
       "The name of the log's column 2 is longer than 1000 characters."},
      {std::vector<std::string>(65, "level"), {}, "The log has more than 64 columns."},
      {{"level", "volume"}, Rows(100001, {"1", "2"}), "The log has more than 100000 rows."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // Only the columns and rows vary between cases; the trace uses the expected sentence, since
    // the inputs can be very large.
    EXPECT_EQ(complaint([&] { fill_log(FillTexts{c.columns, c.rows, {}, false, {}}); }), c.problem);
  }
}

TEST(FillLogNumbers, ReadsAPointTheUsersSeparatorOrWhereAllowedACommaAndNothingElse) {
  struct Case {
    const char* text;
    char separator;
    bool decimal_comma;
    double value;
    const char* problem;
  };
  // A point is read when the separator is '.' or ','; a comma is read only when the separator is
  // ',' or decimal_comma is set. Neither grouping, nan, inf nor hex is taken. 1e15 passes and
  // -1.1e15 does not, so the size bound lies between the two and applies to negative values too.
  // Overflow is reported as too large, not as not a number.
  const Case cases[] = {
      {"1.5", '.', false, 1.5, nullptr},
      {" -1.5e2 ", '.', false, -150, nullptr},
      {"1.5", ',', false, 1.5, nullptr},
      {"1,5", ',', false, 1.5, nullptr},
      {"1,5", '.', true, 1.5, nullptr},
      {"1e15", '.', false, 1e15, nullptr},
      {"1,5", '.', false, 0, "Row 7, column \"level\": \"1,5\" is not a number."},
      {"1.000,5", ',', false, 0, "Row 7, column \"level\": \"1.000,5\" is not a number."},
      {"1,2x", '.', true, 0, "Row 7, column \"level\": \"1,2x\" is not a number."},
      {"nan", '.', false, 0, "Row 7, column \"level\": \"nan\" is not a number."},
      {"-inf", '.', false, 0, "Row 7, column \"level\": \"-inf\" is not a number."},
      {"0x10", '.', false, 0, "Row 7, column \"level\": \"0x10\" is not a number."},
      {"", '.', false, 0, "Row 7, column \"level\" is empty."},
      {" \t", '.', false, 0, "Row 7, column \"level\" is empty."},
      {"-1.1e15", '.', false, 0, "Row 7, column \"level\": \"-1.1e15\" is too large."},
      {"1e400", '.', false, 0, "Row 7, column \"level\": \"1e400\" is too large."},
      {"1e99999", '.', false, 0, "Row 7, column \"level\": \"1e99999\" is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = [&] {
      // row_name takes a zero-based index: row_name(6) names "Row 7", as every expected message
      // shows.
      return number_in(c.text, row_name(6) + ", column \"level\"", c.separator, c.decimal_comma);
    };
    // A null problem marks a case that must read to the given value exactly.
    if (c.problem)
      EXPECT_EQ(complaint(read), c.problem);
    else
      EXPECT_EQ(read(), c.value);
  }
}

TEST(FillLogLevels, ALevelOutsideTheTankIsRefusedUnlessItsRowIsLeftOut) {
  // A reading is level, volume, excluded and run; the third lies far above the tank but is
  // excluded and so is not checked.
  std::vector<Reading> readings{{-0.134, 0, false, ""}, {6.866, 1, false, ""}, {9, 2, true, ""}};
  // The bounds themselves are inside: -0.134 and 6.866 pass exactly.
  check_levels_inside(readings, -0.134, 6.866, '.');
  readings.push_back({6.87, 3, false, ""});
  // 6.87 is 0.004 over the top and is not excluded; with ',' as separator the message writes the
  // numbers with three decimals and decimal commas, and index 3 is named Row 4.
  EXPECT_EQ(complaint([&] { check_levels_inside(readings, -0.134, 6.866, ','); }),
            "Row 4: the level 6,870 lies outside the tank (-0,134 to 6,866).");
}

}  // namespace
}  // namespace fillmap::fill
