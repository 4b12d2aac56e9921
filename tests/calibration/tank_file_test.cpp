// Tank files: what is written reads back unchanged, missing keys keep the start values, and
// every broken file is refused with a sentence saying what is wrong.

#include "calibration/tank_file.h"

#include <gtest/gtest.h>

#include <string>

#include "complaint.h"

namespace fillmap {
namespace {

using testing::complaint;

// For each of the six shapes, the texts are chosen so that any parsing or normalising would change
// them; equality of whole TankTexts shows the round trip.
TEST(TankFile, EveryShapeReadsBackAsWritten) {
  for (int shape = 0; shape < 6; ++shape) {
    SCOPED_TRACE(shape);
    TankTexts tank;
    tank.shape = shape;
    // Texts as typed, not as numbers: blanks, a comma, a keyword and an empty field survive.
    tank.fields = {{ParameterField::points, "07"},        {ParameterField::diameter, " 2,50"},
                   {ParameterField::length_cyl, "1e1"},   {ParameterField::angle, ""},
                   {ParameterField::length_con, "\"x\""}, {ParameterField::min_signal, "min"},
                   {ParameterField::max_signal, "3.0"}};
    tank.size = "feet";
    tank.volume = "US gal";
    // First without ends set. Then each ends text is read back too, both a DIN name and a
    // torispherical pair.
    EXPECT_EQ(read_tank(tank_file_contents(tank)), tank);
    for (const char* ends : {"din28013", "torispherical:0.8,0.1"}) {
      tank.ends = ends;
      EXPECT_EQ(read_tank(tank_file_contents(tank)), tank);
    }
  }
}

// The start values are written as texts in a fixed key order with two-space indents and a final
// newline; with the start ends no "ends" key is written.
TEST(TankFile, WritesTheKeysInTheirOrder) {
  EXPECT_EQ(tank_file_contents(TankTexts{}),
            "{\n  \"fillmap\": 1,\n  \"shape\": 0,\n  \"diameter\": \"10\",\n  \"length\": \"\",\n"
            "  \"cone\": \"\",\n  \"angle\": \"0\",\n  \"h1\": \"min\",\n  \"h2\": \"max\",\n"
            "  \"points\": \"15\",\n  \"size\": \"meters\",\n  \"volume\": \"m3\"\n}\n");
}

TEST(TankFile, MissingKeysKeepTheStartValuesAndUnknownKeysArePassedOver) {
  // The unknown "colour" key is skipped, and every key that is absent keeps its start value.
  EXPECT_EQ(read_tank(R"({"fillmap": 1, "colour": "red"})"), TankTexts{});
  TankTexts expected;
  expected.shape = 3;
  expected.fields[ParameterField::diameter] = "2";
  EXPECT_EQ(read_tank(R"({"fillmap": 1, "shape": 3, "diameter": "2"})"), expected);
}

// Contents, and what reading them complains of.
struct Refusal {
  const char* contents;
  const char* problem;
};

TEST(TankFile, RefusesBrokenFilesSayingWhatIsWrong) {
  // Byte positions count from 1: the truncated object is 25 bytes long, so its error lies at byte
  // 26, just past the end. A number outside double range is refused even under an unknown key. A
  // "shape" of 2.0 is refused although its value is whole.
  const Refusal cases[] = {
      {"", "it is not JSON (error at byte 1)"},
      {R"({"fillmap": 1, "shape": 2)", "it is not JSON (error at byte 26)"},
      {"[1, 2]", "it is not a FILLMAP tank"},
      {R"({"fillmap": 1, "colour": -1e400})", "it holds a number too large to read"},
      {R"({"shape": 2})", "it is not a FILLMAP tank"},
      {R"({"fillmap": "1"})", "\"fillmap\" must be a format number from 1"},
      {R"({"fillmap": 0})", "\"fillmap\" must be a format number from 1"},
      {R"({"fillmap": 2})",
       "it was written by a newer FILLMAP (format 2; this one reads format 1)"},
      {R"({"fillmap": 1, "shape": 6})", "\"shape\" must be a whole number from 0 to 5"},
      {R"({"fillmap": 1, "shape": -1})", "\"shape\" must be a whole number from 0 to 5"},
      {R"({"fillmap": 1, "shape": 2.0})", "\"shape\" must be a whole number from 0 to 5"},
      {R"({"fillmap": 1, "shape": "2"})", "\"shape\" must be a whole number from 0 to 5"},
      {R"({"fillmap": 1, "points": 15})", "\"points\" must be a text in quotes"},
      {R"({"fillmap": 1, "h1": null})", "\"h1\" must be a text in quotes"},
      {R"({"fillmap": 1, "size": "yards"})", "\"size\" must be one of meters, feet"},
      {R"({"fillmap": 1, "volume": 1})", "\"volume\" must be a text in quotes"},
      {R"({"fillmap": 1, "volume": "gallons"})",
       "\"volume\" must be one of m3, liters, US gal, ft3"},
      {R"({"fillmap": 1, "ends": 28013})", "\"ends\" must be a text in quotes"},
      {R"({"fillmap": 1, "ends": "din"})",
       "\"ends\" must name ends such as stated, din28011, din28013, torispherical:R/d,r/d or "
       "ellipsoidal:depth/d"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.contents);
    // The sentence caught from read_tank must match exactly.
    EXPECT_EQ(complaint<TankFileError>([&] { read_tank(c.contents); }), c.problem);
  }
}

// A measured fill's log, settings and details, as typed: decimal commas, blanks, quotes, letters
// beyond ASCII and an empty cell.
FillTexts typed_fill() {
  FillTexts fill;
  fill.columns = {"Level ", "added", "run"};
  fill.rows = {{"0,105", "0", "fill \"A\""}, {" 0.2", "1e2", ""}};
  fill.settings = {{"fit", "geometry"}, {"free", "diameter,length"}, {"meter_factor", "1,002"}};
  fill.details = {{"tank", " T-101/A "}, {"operator", "J\u00f6rg \"Jo\" \u00d8stby"}, {"date", ""}};
  return fill;
}

TEST(TankFile, AFillReadsBackAsWritten) {
  // A shape of 5 with DIN ends, so that the tank keys and the fill are written together.
  TankFile file{TankTexts{}, typed_fill()};
  file.tank.shape = 5;
  file.tank.ends = "din28013";
  EXPECT_EQ(read_tank_file(tank_file_contents(file)), file);
  file.fill->decimal_comma = true;
  EXPECT_EQ(read_tank_file(tank_file_contents(file)), file);
  // An empty log and no settings are a fill all the same.
  file.fill = FillTexts{};
  EXPECT_EQ(read_tank_file(tank_file_contents(file)), file);
}

TEST(TankFile, WritesTheFillAfterTheTank) {
  FillTexts fill;
  fill.columns = {"level", "volume"};
  fill.rows = {{"0.1", "0"}};
  fill.settings = {{"level_noise", "0.005"}};
  fill.decimal_comma = true;
  // The fill follows "volume" and nests at four, six and eight spaces. The empty details are not
  // written, and decimal_comma appears because it is true.
  EXPECT_EQ(tank_file_contents(TankFile{TankTexts{}, fill}),
            "{\n  \"fillmap\": 1,\n  \"shape\": 0,\n  \"diameter\": \"10\",\n  \"length\": \"\",\n"
            "  \"cone\": \"\",\n  \"angle\": \"0\",\n  \"h1\": \"min\",\n  \"h2\": \"max\",\n"
            "  \"points\": \"15\",\n  \"size\": \"meters\",\n  \"volume\": \"m3\",\n"
            "  \"fill\": {\n    \"columns\": [\n      \"level\",\n      \"volume\"\n    ],\n"
            "    \"rows\": [\n      [\n        \"0.1\",\n        \"0\"\n      ]\n    ],\n"
            "    \"settings\": {\n      \"level_noise\": \"0.005\"\n    },\n"
            "    \"decimal_comma\": true\n  }\n}\n");
}

// A tank without a fill is the file it always was, and reading the tank alone passes over the
// fill, as it did before there were fills.
TEST(TankFile, WithoutAFillTheFileIsTheTanksAlone) {
  TankTexts tank;
  tank.shape = 2;
  tank.ends = "stated";
  // With no fill the bytes are the tank-only writer's. Reading the tank alone ignores "fill" even
  // when it is not an object, as the 7 shows.
  EXPECT_EQ(tank_file_contents(TankFile{tank, std::nullopt}), tank_file_contents(tank));
  EXPECT_EQ(read_tank_file(tank_file_contents(tank)), (TankFile{tank, std::nullopt}));
  EXPECT_EQ(read_tank(tank_file_contents(TankFile{tank, typed_fill()})), tank);
  EXPECT_EQ(read_tank(R"({"fillmap": 1, "shape": 2, "ends": "stated", "fill": 7})"), tank);
}

// The fill's contents stand alone; the file around them is a tank of the start values.
TEST(TankFile, RefusesAFillOfTheWrongKinds) {
  const Refusal cases[] = {
      {"[]", "\"fill\" must be an object in braces"},
      {R"({"columns": "level"})", "\"columns\" in \"fill\" must be a list of texts in quotes"},
      {R"({"columns": ["level", 2]})", "\"columns\" in \"fill\" must be a list of texts in quotes"},
      {R"({"rows": ["1", "2"]})",
       "\"rows\" in \"fill\" must be a list of lists of texts in quotes"},
      {R"({"rows": [["1", null]]})",
       "\"rows\" in \"fill\" must be a list of lists of texts in quotes"},
      {R"({"settings": ["fit"]})", "\"settings\" in \"fill\" must be an object of texts in quotes"},
      {R"({"settings": {"level_noise": 0.005}})",
       "\"settings\" in \"fill\" must be an object of texts in quotes"},
      {R"({"details": {"tank": 101}})",
       "\"details\" in \"fill\" must be an object of texts in quotes"},
      {R"({"decimal_comma": 1})", "\"decimal_comma\" in \"fill\" must be true or false"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.contents);
    // Each case becomes the value of "fill" in a file of start values, for example {"fillmap": 1,
    // "fill": []}.
    const std::string contents = std::string(R"({"fillmap": 1, "fill": )") + c.contents + "}";
    EXPECT_EQ(complaint<TankFileError>([&] { read_tank_file(contents); }), c.problem);
  }
}

TEST(TankFile, MessageNamesTheFileAndEndsInAFullStop) {
  EXPECT_EQ(file_message("open", "tank file", "/tanks/pump.fillmap", "it is not JSON"),
            "Cannot open the tank file \"/tanks/pump.fillmap\": it is not JSON.");
  // A problem that already ends in a full stop gets no second one.
  EXPECT_EQ(file_message("save", "table file", "t.csv", "Disk full."),
            "Cannot save the table file \"t.csv\": Disk full.");
}

}  // namespace
}  // namespace fillmap
