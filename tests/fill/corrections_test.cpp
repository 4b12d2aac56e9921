// The log's readings and their corrections: volumes worked out by hand, each correction named in
// a sentence, and every row the fits cannot take refused with one sentence naming it.

#include "fill/corrections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complaint.h"

namespace fillmap::fill {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Water's density at 20 and 10 degrees C (kg/m3) by the formula, and the 1000 L batch metered at
// 20 that fills a tank at 10: 1000 x 998.2067456 / 999.7027016.
constexpr double water_batch_20_to_10 = 998.5035990532656;
// A carbon steel tank at 10 degrees C holds 1 + 3 x 12e-6 x (10 - 15) times its nominal volume.
constexpr double shell_at_10 = 0.99982;

std::string complaint(const FillLog& log, const Corrections& corrections = {},
                      char separator = '.') {
  return testing::complaint<FillLogError>([&] { corrected(log, corrections, separator); });
}

std::vector<double> volumes(const CorrectedLog& log) {
  std::vector<double> list;
  for (const Reading& reading : log.readings) list.push_back(reading.volume);
  return list;
}

void expect_volumes(const CorrectedLog& log, const std::vector<double>& expected) {
  const std::vector<double> got = volumes(log);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i], expected[i], 1e-9 * (1 + std::abs(expected[i])));
  }
}

// The table gives four decimals; the formula's greatest density, at 3.983035 degrees C, is a5.
TEST(WaterDensity, AgreesWithThePublishedTable) {
  EXPECT_NEAR(water_density(4), 999.9750, 1e-4);
  EXPECT_NEAR(water_density(20), 998.2067, 1e-4);
  EXPECT_EQ(water_density(3.983035), 999.974950);
  EXPECT_EQ(number_text(water_density(20) / water_density(10) * 1000, '.', 10),
            number_text(water_batch_20_to_10, '.', 10));
}

TEST(CorrectedLog, WithoutDataNothingIsCorrectedAndEveryRowIsListed) {
  const FillLog log{{"run", "level", "volume", "exclude"},
                    {{"A", "0.10", "0", ""},
                     {"A", "0.20", "100.5", "0"},
                     {"A", "0.25", "150", "1"},
                     {"A", "0.30", "201", ""},
                     {"A", "0.40", "302", " 0 "}},
                    false};
  const CorrectedLog result = corrected(log, {}, '.');
  ASSERT_EQ(result.readings.size(), 5u);
  EXPECT_EQ(result.readings[1].level, 0.2);
  EXPECT_EQ(result.readings[1].volume, 100.5);
  EXPECT_EQ(result.readings[4].run, "A");
  EXPECT_TRUE(result.readings[2].excluded);
  EXPECT_FALSE(result.readings[4].excluded);
  EXPECT_TRUE(result.corrections.empty());
}

// The meter factor multiplies every batch: in a log of totals, each run's first total and the
// differences after it.
TEST(CorrectedLog, TheMeterFactorMultipliesEachBatch) {
  Corrections corrections;
  corrections.meter_factor = 1.01;
  const FillLog batches{
      {"level", "added"}, {{"0.1", "0"}, {"0.2", "100"}, {"0.3", "100"}, {"0.4", "200"}}, false};
  const CorrectedLog from_batches = corrected(batches, corrections, '.');
  expect_volumes(from_batches, {0, 101, 202, 404});
  EXPECT_EQ(from_batches.corrections,
            std::vector<std::string>{"Meter factor 1.01 applied to every batch."});

  const FillLog totals{{"level", "volume", "run"},
                       {{"0.1", "5", "fill"},
                        {"0.2", "105", "fill"},
                        {"0.3", "205", "fill"},
                        {"0.4", "305", "fill"},
                        {"0.4", "305", "drain"},
                        {"0.3", "205", "drain"},
                        {"0.2", "105", "drain"}},
                       false};
  expect_volumes(corrected(totals, corrections, '.'),
                 {5.05, 106.05, 207.05, 308.05, 308.05, 207.05, 106.05});
}

TEST(CorrectedLog, WaterExpandsFromTheMetersTemperatureToTheTanksAndTheShellWithTheTank) {
  const FillLog log{{"level", "volume", "temperature", "tank_temperature"},
                    {{"0.0", "0", "20", "10"},
                     {"0.1", "1000", "20", "10"},
                     {"0.2", "2000", "20", "10"},
                     {"0.3", "3000", "20", "10"}},
                    false};
  Corrections corrections;
  corrections.shell_expansion = 0;
  const CorrectedLog water = corrected(log, corrections, '.');
  expect_volumes(water,
                 {0, water_batch_20_to_10, 2 * water_batch_20_to_10, 3 * water_batch_20_to_10});
  // The heel is liquid at 15 degrees C, in the tank at 10.
  EXPECT_NEAR(water.readings[2].heel_factor, water_density(15) / water_density(10), 1e-15);
  EXPECT_EQ(water.corrections,
            std::vector<std::string>{"Water's expansion allowed for as a mass balance: 4 batches "
                                     "at the meter's temperatures, the tank's content at the "
                                     "tank's."});

  const CorrectedLog water_in_steel = corrected(log, {}, ',');
  expect_volumes(water_in_steel,
                 {0, water_batch_20_to_10 / shell_at_10, 2 * water_batch_20_to_10 / shell_at_10,
                  3 * water_batch_20_to_10 / shell_at_10});
  EXPECT_NEAR(water_in_steel.readings[2].heel_factor,
              water_density(15) / water_density(10) / shell_at_10, 1e-15);
  EXPECT_EQ(water_in_steel.corrections.at(1),
            "Shell's expansion of 0,000012 per kelvin from 15 °C allowed for in 4 readings.");
}

// The liquid is a mass balance: every batch weighed at its meter's temperature, the whole content
// at the tank's temperature of each reading, so that liquid already in the tank expands as the
// tank warms. Water metered at 10 degrees C into a tank whose liquid warms from 10 to 30 over 20
// batches, filled and then drained; and the same with a given expansion coefficient.
TEST(CorrectedLog, TheLiquidIsAMassBalance) {
  constexpr int batches = 20;
  constexpr double metered = 500, meter_temperature = 10, beta = 0.0007;
  const auto tank_temperature = [](int step) { return 10 + 20.0 * step / (batches - 1); };
  FillLog log{{"level", "added", "temperature", "tank_temperature", "run"}, {}, false};
  for (int row = 0; row < 2 * batches; ++row) {
    const bool fill = row < batches;
    const int step = fill ? row : 2 * batches - 1 - row;
    log.rows.push_back({number_text(0.1 + 0.05 * step, '.'),
                        number_text(fill ? metered : -metered, '.'),
                        number_text(meter_temperature, '.'),
                        number_text(tank_temperature(step), '.'), fill ? "fill" : "drain"});
  }
  Corrections corrections;
  corrections.shell_expansion = 0;
  corrections.liquid_expansion = beta;
  const struct {
    Liquid liquid;
    // The density at a temperature, to a constant factor.
    double (*density)(double celsius);
  } liquids[] = {
      {Liquid::water, [](double celsius) { return water_density(celsius); }},
      {Liquid::coefficient, [](double celsius) { return 1 / (1 + beta * (celsius - 15)); }},
  };
  for (const auto& liquid : liquids) {
    SCOPED_TRACE(static_cast<int>(liquid.liquid));
    corrections.liquid = liquid.liquid;
    const CorrectedLog result = corrected(log, corrections, '.');
    double mass = 0;
    for (std::size_t row = 0; row < log.rows.size(); ++row) {
      SCOPED_TRACE(row);
      mass += (row < batches ? metered : -metered) * liquid.density(meter_temperature);
      const double celsius = std::stod(log.rows[row][3]);
      const double content = mass / liquid.density(celsius);
      // Relative to the full tank's content: the drain's last reading leaves nothing.
      EXPECT_NEAR(result.readings[row].volume, content, 1e-9 * batches * metered);
      EXPECT_NEAR(result.readings[row].heel_factor, liquid.density(15) / liquid.density(celsius),
                  1e-12);
    }
  }
  // At the fill's last reading the water in the tank takes up 0.2 % more than the batches, each
  // expanded to the tank's temperature of its own row, would.
  corrections.liquid = Liquid::water;
  const double content = corrected(log, corrections, '.').readings[batches - 1].volume;
  double batch_by_batch = 0;
  for (int step = 0; step < batches; ++step)
    batch_by_batch +=
        metered * water_density(meter_temperature) / water_density(tank_temperature(step));
  EXPECT_GT(content / batch_by_batch - 1, 0.0015);
}

// A row without a temperature takes the last one above it in its run; a log whose first row has
// none is used without the liquid's correction, and says so.
TEST(CorrectedLog, AMissingTemperatureIsTheLastOneAboveItInItsRun) {
  const FillLog carried{{"level", "added", "temperature", "tank_temperature"},
                        {{"0.1", "100", "10", "30"},
                         {"0.2", "100", "30", "10"},
                         {"0.3", "100", "", "10"},
                         {"0.4", "100", "10", ""}},
                        false};
  Corrections corrections;
  corrections.liquid = Liquid::coefficient;
  corrections.liquid_expansion = 0.0002;
  corrections.shell_expansion = 0;
  // The volume at a temperature of what fills a unit volume at 15 degrees C.
  const auto at = [](double celsius) { return 1 + 0.0002 * (celsius - 15); };
  const double batch[] = {100 / at(10), 100 / at(30), 100 / at(30), 100 / at(10)};
  expect_volumes(
      corrected(carried, corrections, '.'),
      {batch[0] * at(30), (batch[0] + batch[1]) * at(10), (batch[0] + batch[1] + batch[2]) * at(10),
       (batch[0] + batch[1] + batch[2] + batch[3]) * at(10)});
  corrections.liquid = Liquid::none;
  expect_volumes(corrected(carried, corrections, '.'), {100, 200, 300, 400});

  const FillLog first_without{{"level", "added", "temperature", "tank_temperature"},
                              {{"0.1", "100", "10", ""},
                               {"0.2", "100", "30", "10"},
                               {"0.3", "100", "30", "10"},
                               {"0.4", "100", "10", "10"}},
                              false};
  corrections.liquid = Liquid::water;
  const CorrectedLog uncorrected = corrected(first_without, corrections, '.');
  expect_volumes(uncorrected, {100, 200, 300, 400});
  EXPECT_EQ(uncorrected.corrections,
            std::vector<std::string>{"Row 1 gives no tank's temperature, nor does a row above it "
                                     "in its run: the liquid's expansion is not allowed for."});
}

// A log read from CSV separated by ";" may write its numbers with a decimal comma, any other only
// with a point or the user's separator.
TEST(CorrectedLog, ReadsNumbersWithTheirDecimalSeparators) {
  const FillLog semicolons = read_fill_log_csv("level;added\n0,1;0\n0,2;1,5\n0.3;1\n0,4;1\n");
  expect_volumes(corrected(semicolons, {}, '.'), {0, 1.5, 2.5, 3.5});
  const FillLog commas = read_fill_log_csv("level,added\n\"0,1\",0\n0.2,1\n0.3,1\n0.4,1\n");
  expect_volumes(corrected(commas, {}, ','), {0, 1, 2, 3});
  EXPECT_EQ(complaint(commas), "Row 1, column \"level\": \"0,1\" is not a number.");
}

// Rows left out of the fit are not asked to rise with the others, but their batches count.
TEST(CorrectedLog, ARowLeftOutStillAddsItsBatch) {
  const FillLog log{{"level", "added", "exclude"},
                    {{"0.1", "0", ""},
                     {"0.2", "10", ""},
                     {"9.9", "10", "1"},
                     {"0.4", "10", ""},
                     {"0.5", "10", ""}},
                    false};
  const CorrectedLog result = corrected(log, {}, '.');
  expect_volumes(result, {0, 10, 20, 30, 40});
  EXPECT_TRUE(result.readings[2].excluded);
}

TEST(CorrectedLog, RefusesRowsTheFitsCannotTakeNamingThem) {
  struct Case {
    std::vector<std::string> columns;
    Rows rows;
    const char* problem;
  };
  const std::vector<std::string> level_volume = {"level", "volume"};
  const Case cases[] = {
      {level_volume,
       {{"0.1", "0"}, {"1,2x", "1"}},
       "Row 2, column \"level\": \"1,2x\" is not a number."},
      {level_volume, {{"0.1", "0"}, {"0.2", ""}}, "Row 2, column \"volume\" is empty."},
      // A message is one line, whatever the text it quotes.
      {level_volume,
       {{"0.1\r\n2\t", "0"}},
       "Row 1, column \"level\": \"0.1  2 \" is not a number."},
      {{"level", "added"}, {{"0.1", "1e16"}}, "Row 1, column \"added\": \"1e16\" is too large."},
      {{"level", "volume", "Exclude"},
       {{"0.1", "0", "yes"}},
       "Row 1, column \"Exclude\": \"yes\" must be 0, 1 or empty."},
      {{"level", "volume", "tank_temperature"},
       {{"0.1", "0", "-1"}},
       "Row 1, column \"tank_temperature\": \"-1\" lies outside 0 to 100 °C, where water is "
       "liquid."},
      {{"level", "volume", "temperature"},
       {{"0.1", "0", "20"}, {"0.2", "1", "x"}},
       "Row 2, column \"temperature\": \"x\" is not a number."},
      {level_volume,
       {{"0.1", "0"}, {"0.2", "1"}, {"0.3", "2"}},
       "3 rows are left for the fit; it needs at least 4."},
      {{"level", "volume", "exclude"},
       {{"0.1", "0", "1"}, {"0.2", "1", "1"}, {"0.3", "2", "1"}, {"0.4", "3", ""}},
       "1 row is left for the fit; it needs at least 4."},
      {level_volume, {}, "0 rows are left for the fit; it needs at least 4."},
      {level_volume,
       {{"0.1", "0"}, {"0.2", "1"}, {"0.15", "2"}},
       "Row 3: the level goes down while the volume goes up."},
      {level_volume,
       {{"0.1", "0"}, {"0.2", "1"}, {"0.2", "1"}, {"0.2", "0.5"}},
       "Row 4: the volume goes down in a fill; a drain needs a run of its own."},
      {level_volume,
       {{"0.4", "3"}, {"0.3", "2"}, {"0.3", "2"}, {"0.35", "2"}},
       "Row 4: the level goes up in a drain; a fill needs a run of its own."},
      {{"level", "volume", "run"},
       {{"0.1", "0", "a"},
        {"0.4", "3", "b"},
        {"0.2", "1", "a"},
        {"0.3", "2", "b"},
        {"0.15", "2", "a"}},
       "Row 5: the level goes down while the volume goes up."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(complaint(FillLog{c.columns, c.rows, false}), c.problem);
  }
}

// A row without a run label belongs to the run above it, so that a batch the wrong way is refused
// at its own row and not taken as the first of a run of its own.
TEST(CorrectedLog, ARowWithoutARunLabelContinuesTheRunAbove) {
  struct Case {
    Rows rows;  // level, added, run
    const char* problem;
  };
  const Case cases[] = {
      {{{"0.1", "0", "A"}, {"0.2", "100", "A"}, {"0.3", "100", "A"}, {"0.35", "-50", ""}},
       "Row 4: the level goes up while the volume goes down."},
      {{{"0.1", "0", "A"}, {"0.2", "100", "A"}, {"0.3", "100", " "}, {"0.3", "-50", ""}},
       "Row 4: the volume goes down in a fill; a drain needs a run of its own."},
      {{{"0.1", "0", "A"},
        {"0.2", "100", ""},
        {"0.3", "100", ""},
        {"0.25", "-50", "B"},
        {"0.2", "-50", ""},
        {"0.25", "50", ""}},
       "Row 6: the level goes up in a drain; a fill needs a run of its own."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(complaint(FillLog{{"level", "added", "run"}, c.rows, false}), c.problem);
  }
}

// A log of totals starts each run from its first total, a batch like the others, whether the rows
// under it repeat its label or leave it empty.
TEST(CorrectedLog, TotalsCountFromTheFirstOfEachRunLabelledOrContinued) {
  struct Case {
    std::vector<std::string> runs;  // for the rows of levels 0.1, 0.2, 0.3, 0.3, 0.2, 0.1
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {{"A", "", "", "B", "", ""}, {"A", "A", "A", "B", "B", "B"}},
      {{"A", "A", "A", "B", "B", "B"}, {"A", "A", "A", "B", "B", "B"}},
      {{"", "", " ", "B", "", ""}, {"", "", "", "B", "B", "B"}},
  };
  const Rows levels_and_totals = {{"0.1", "5"},   {"0.2", "105"}, {"0.3", "205"},
                                  {"0.3", "205"}, {"0.2", "105"}, {"0.1", "5"}};
  Corrections corrections;
  corrections.meter_factor = 1.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.runs));
    FillLog log{{"level", "volume", "run"}, levels_and_totals, false};
    for (std::size_t i = 0; i < log.rows.size(); ++i) log.rows[i].push_back(c.runs[i]);
    const CorrectedLog result = corrected(log, corrections, '.');
    expect_volumes(result, {5.05, 106.05, 207.05, 207.05, 106.05, 5.05});
    std::vector<std::string> read;
    for (const Reading& reading : result.readings) read.push_back(reading.run);
    EXPECT_EQ(read, c.read);
  }
}

// Whether the runs count from their own starts: on auto, a log of totals whose later run starts
// nearer 0 than where the run before it ended, never a log of batches, which add up across the
// runs; or as the Runs setting asks. A batch log's run of its own counts from its first batch.
TEST(CorrectedLog, RunsHaveTheirOwnHeelsWhereTheyCountFromTheirOwnStarts) {
  const std::string decided =
      "Run \"B\" starts from a total nearer 0 than the last of the run before it, so the runs' "
      "volumes count from each run's own start: a heel is fitted for each of the 2 runs.";
  const std::string asked =
      "The runs' volumes count from each run's own start, as the Runs setting asks: a heel is "
      "fitted for each of the 2 runs.";
  struct Case {
    const char* name;
    const char* column;  // volume or added
    Runs runs;
    std::vector<std::string> volumes;  // of the rows A at 0.1, 0.2, 0.3, then B at 0.3, 0.2, 0.1
    std::vector<double> read;
    std::string sentence;  // none where the runs share the heel
  };
  const Case cases[] = {
      {"a drain that counts on from the fill",
       "volume",
       Runs::automatic,
       {"0", "100", "200", "190", "100", "0"},
       {0, 100, 200, 190, 100, 0},
       ""},
      {"a drain logged from 0 downwards",
       "volume",
       Runs::automatic,
       {"0", "100", "200", "0", "-90", "-190"},
       {0, 100, 200, 0, -90, -190},
       decided},
      {"a drain logged from 0, its heel shared as asked",
       "volume",
       Runs::share_heel,
       {"0", "100", "200", "0", "-90", "-190"},
       {0, 100, 200, 0, -90, -190},
       ""},
      {"batches",
       "added",
       Runs::automatic,
       {"0", "100", "100", "0", "-90", "-100"},
       {0, 100, 200, 200, 110, 10},
       ""},
      {"batches, each run from its own start as asked",
       "added",
       Runs::own_heel,
       {"0", "100", "100", "0", "-90", "-100"},
       {0, 100, 200, 0, -90, -190},
       asked},
  };
  const std::string levels[] = {"0.1", "0.2", "0.3", "0.3", "0.2", "0.1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillLog log{{"level", c.column, "run"}, {}, false};
    for (std::size_t i = 0; i < c.volumes.size(); ++i)
      log.rows.push_back({levels[i], c.volumes[i], i < 3 ? "A" : "B"});
    Corrections corrections;
    corrections.runs = c.runs;
    const CorrectedLog result = corrected(log, corrections, '.');
    expect_volumes(result, c.read);
    EXPECT_EQ(result.own_heels, !c.sentence.empty());
    EXPECT_EQ(result.corrections,
              c.sentence.empty() ? std::vector<std::string>() : std::vector{c.sentence});
  }
  // A second fill logged from 0 starts a count of its own too; one run is one count, whatever
  // is asked.
  FillLog second{{"level", "volume", "run"},
                 {{"0.1", "0", "A"},
                  {"0.2", "100", ""},
                  {"0.3", "200", ""},
                  {"0.35", "250", ""},
                  {"0.15", "0", "B"},
                  {"0.25", "100", ""}},
                 false};
  EXPECT_EQ(corrected(second, {}, '.').corrections, std::vector{decided});
  second.rows.resize(4);
  Corrections own;
  own.runs = Runs::own_heel;
  EXPECT_FALSE(corrected(second, own, '.').own_heels);
}

TEST(CorrectedLog, ATemperatureOfAnyLiquidLiesBetweenMinus50And150Degrees) {
  const FillLog log{
      {"level", "volume", "temperature"},
      {{"0.1", "0", "-50"}, {"0.2", "1", "150"}, {"0.3", "2", ""}, {"0.4", "3", "151"}},
      false};
  Corrections corrections;
  corrections.liquid = Liquid::none;
  EXPECT_EQ(complaint(log, corrections),
            "Row 4, column \"temperature\": \"151\" lies outside -50 to 150 °C.");
}

TEST(CorrectedLog, RefusesCorrectionsBeyondTheirLimits) {
  const FillLog log{
      {"level", "volume"}, {{"0.1", "0"}, {"0.2", "1"}, {"0.3", "2"}, {"0.4", "3"}}, false};
  struct Case {
    Corrections corrections;
    const char* problem;
  };
  const Case cases[] = {
      {{.meter_factor = 2.5}, "The meter factor 2,5 lies outside 0,5 to 2."},
      {{.meter_factor = 0}, "The meter factor 0 lies outside 0,5 to 2."},
      {{.liquid = Liquid::coefficient, .liquid_expansion = -0.001},
       "The liquid's expansion -0,001 per kelvin lies outside 0 to 0,01 per kelvin."},
      {{.reference_temperature = 200},
       "The reference temperature 200 °C lies outside 0 to 100 °C."},
      {{.liquid = Liquid::none, .reference_temperature = 200},
       "The reference temperature 200 °C lies outside -50 to 150 °C."},
      {{.shell_expansion = 0.002},
       "The shell's expansion 0,002 per kelvin lies outside 0 to 0,001 per kelvin."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(complaint(log, c.corrections, ','), c.problem);
  }
}

}  // namespace
}  // namespace fillmap::fill
