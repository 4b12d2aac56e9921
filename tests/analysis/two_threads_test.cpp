// Two tanks calculated and checked at once, each on a thread of its own, give exactly the digits
// they give one after the other: nothing of one tank's calculation reaches the other's. Run under
// ThreadSanitizer too, which reports any memory the two threads share unguarded.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "analysis/chart_content.h"
#include "calibration/calibration.h"

namespace fillmap::analysis {
namespace {

using enum ParameterField;

// Everything a tank's calculation and check print, as texts and exact numbers.
struct Digits {
  std::vector<std::string> texts;
  std::vector<double> numbers;
  bool operator==(const Digits&) const = default;
};

Digits calculate_and_check(const TankTexts& typed) {
  const Calculation table = calculate(typed);
  Digits digits;
  if (table.failure) {
    digits.texts.push_back(table.failure->message);
    return digits;
  }
  digits.texts = {table.zero_caption(), table.span_caption()};
  for (const TableRow& row : table.rows)
    digits.texts.insert(digits.texts.end(), row.texts.begin(), row.texts.end());
  const ChartContent content = chart_content(table, std::nullopt, {Model::exact, Spacing::optimal});
  const Check& check = content.check;
  digits.texts.insert(digits.texts.end(),
                      {check.true_zero, check.true_span, content.words.model_error,
                       content.words.interpolation_error});
  digits.texts.insert(digits.texts.end(), content.words.advice.begin(), content.words.advice.end());
  for (const RowCheck& row : check.rows)
    digits.numbers.insert(digits.numbers.end(), {row.output, row.true_output, row.error_pct});
  for (const Point& point : check.error_curve) digits.numbers.push_back(point.value);
  return digits;
}

TEST(TwoThreads, TwoTanksAtOnceGiveTheDigitsOfOneAfterTheOther) {
  TankTexts inclined;
  inclined.shape = 5;
  inclined.fields[diameter] = "2";
  inclined.fields[length_cyl] = "10";
  inclined.fields[angle] = "30";
  inclined.volume = "liters";
  TankTexts cone;
  cone.shape = 1;
  cone.fields[diameter] = "2";
  cone.fields[length_cyl] = "3";
  cone.fields[length_con] = "1";
  cone.fields[points] = "7";
  TankTexts refused = cone;
  refused.fields[min_signal] = "5";

  const std::vector<TankTexts> tanks = {inclined, cone, refused};
  std::vector<Digits> one_after_the_other;
  for (const TankTexts& typed : tanks) one_after_the_other.push_back(calculate_and_check(typed));
  ASSERT_NE(one_after_the_other[0], one_after_the_other[1]);
  ASSERT_EQ(one_after_the_other[2].texts,
            std::vector<std::string>{"Height (h1) must be less than height (h2) !"});

  // Each pair of different tanks, twice, so that their calculations overlap in both orders.
  for (const auto& [first, second] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 2}}) {
    SCOPED_TRACE(std::to_string(first) + " beside " + std::to_string(second));
    Digits a, b;
    std::thread other([&] { b = calculate_and_check(tanks[static_cast<std::size_t>(second)]); });
    a = calculate_and_check(tanks[static_cast<std::size_t>(first)]);
    other.join();
    EXPECT_EQ(a, one_after_the_other[static_cast<std::size_t>(first)]);
    EXPECT_EQ(b, one_after_the_other[static_cast<std::size_t>(second)]);
  }
}

}  // namespace
}  // namespace fillmap::analysis
