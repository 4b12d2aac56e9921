// The Chart page's sentences as the window shows them: every figure, the advice's limits
// included, with the user's decimal separator, and the advice's counts in good English.

#include "analysis/chart_content.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/conversions.h"
#include "platform/scope_exit.h"

namespace fillmap::analysis {
namespace {

TEST(ChartWords, WriteEveryFigureWithTheDecimalSeparatorOfTheWindow) {
  const ScopeExit restore([saved = format_settings()] { format_settings() = saved; });
  format_settings().decimal_separator = ',';
  Check check;
  check.true_zero = "0,054";
  check.true_span = "35,497";
  check.model_error = {-0.0412, 0.969};
  check.interpolation_error = {0.2671, 0.4375};
  check.optimal_error = {-0.0649, 0.5};
  check.points_needed = {{0.1, std::nullopt}, {0.5, 1}, {1.0, 8}};

  const CheckWords words = check_words(check);
  EXPECT_EQ(words.model_error, "Largest model error: 0,041 % of span at Input 0,969");
  EXPECT_EQ(words.interpolation_error,
            "Largest interpolation error: 0,267 % of span at Input 0,438");
  EXPECT_EQ(words.optimal_error,
            "With as many points on optimal Inputs and exact volumes: 0,065 % of span");
  EXPECT_EQ(words.advice, (std::vector<std::string>{
                              "No table of up to 25 points keeps the error under 0,1 % of span",
                              "1 point keeps the error under 0,5 % of span",
                              "8 points keep the error under 1 % of span"}));

  Calculation specified;
  specified.zero = "0,000";
  specified.span = "35,605";
  EXPECT_EQ(zero_span_words(specified, check),
            "The table: Zero = 0,000, Span = 35,605\nThe true tank: Zero = 0,054, Span = 35,497");
  ChartContent content;
  content.other.zero = "0,054";
  content.other.span = "35,497";
  EXPECT_EQ(other_table_words(content), "The other table: Zero = 0,054, Span = 35,497");
}

// The other table's title, as its report prints it, in the words the Chart page's lists show.
TEST(OtherTableTitle, NamesTheVolumesTheInputsAndTheEndsChosen) {
  const struct {
    TableKind kind;
    const char* ends;
    const char* title;
  } cases[] = {
      {{Model::exact, Spacing::optimal},
       "DIN 28011",
       "Table from the exact geometry, optimal Inputs, ends DIN 28011"},
      {{Model::instrument, Spacing::optimal},
       "as on the Help page",
       "Table from the instrument model, optimal Inputs, ends as on the Help page"},
      {{Model::exact, Spacing::even},
       "torispherical:0.8,0.1",
       "Table from the exact geometry, even Inputs, ends torispherical:0.8,0.1"},
      {{Model::exact, Spacing::even}, "", "Table from the exact geometry, even Inputs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(other_table_title(c.kind, c.ends), c.title);
  }
}

}  // namespace
}  // namespace fillmap::analysis
