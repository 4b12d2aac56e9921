// Tank files: what is written reads back unchanged, missing keys keep the start values, and
// every broken file is refused with a sentence saying what is wrong.

#include "calibration/tank_file.h"

#include <gtest/gtest.h>

#include <string>

namespace fillmap {
namespace {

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
    EXPECT_EQ(read_tank(tank_file_contents(tank)), tank);
    for (const char* ends : {"din28013", "torispherical:0.8,0.1"}) {
      tank.ends = ends;
      EXPECT_EQ(read_tank(tank_file_contents(tank)), tank);
    }
  }
}

TEST(TankFile, WritesTheKeysInTheirOrder) {
  EXPECT_EQ(tank_file_contents(TankTexts{}),
            "{\n  \"fillmap\": 1,\n  \"shape\": 0,\n  \"diameter\": \"10\",\n  \"length\": \"\",\n"
            "  \"cone\": \"\",\n  \"angle\": \"0\",\n  \"h1\": \"min\",\n  \"h2\": \"max\",\n"
            "  \"points\": \"15\",\n  \"size\": \"meters\",\n  \"volume\": \"m3\"\n}\n");
}

TEST(TankFile, MissingKeysKeepTheStartValuesAndUnknownKeysArePassedOver) {
  EXPECT_EQ(read_tank(R"({"fillmap": 1, "colour": "red"})"), TankTexts{});
  TankTexts expected;
  expected.shape = 3;
  expected.fields[ParameterField::diameter] = "2";
  EXPECT_EQ(read_tank(R"({"fillmap": 1, "shape": 3, "diameter": "2"})"), expected);
}

TEST(TankFile, RefusesBrokenFilesSayingWhatIsWrong) {
  struct Case {
    const char* contents;
    const char* problem;
  };
  const Case cases[] = {
      {"", "it is not JSON (error at byte 1)"},
      {R"({"fillmap": 1, "shape": 2)", "it is not JSON (error at byte 26)"},
      {"[1, 2]", "it is not a FILLMAP tank"},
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    try {
      read_tank(c.contents);
      ADD_FAILURE() << "read without complaint";
    } catch (const TankFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.problem);
    }
  }
}

TEST(TankFile, MessageNamesTheFileAndEndsInAFullStop) {
  EXPECT_EQ(file_message("open", "tank file", "/tanks/pump.fillmap", "it is not JSON"),
            "Cannot open the tank file \"/tanks/pump.fillmap\": it is not JSON.");
  EXPECT_EQ(file_message("save", "table file", "t.csv", "Disk full."),
            "Cannot save the table file \"t.csv\": Disk full.");
}

}  // namespace
}  // namespace fillmap
