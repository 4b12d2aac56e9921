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

// With a comma as separator, each figure comes out rounded and with the comma: the model error
// -0.0412 at 0.969 reads 0,041 at Input 0,969, so the sentence gives the size of the error without
// its sign, and 0.4375 reads 0,438.
TEST(ChartWords, WriteEveryFigureWithTheDecimalSeparatorOfTheWindow) {
  // Copies the settings before any change and writes them back when restore is destroyed, so the
  // comma does not carry into later tests.
  const ScopeExit restore([saved = format_settings()] { format_settings() = saved; });
  format_settings().decimal_separator = ',';
  Check check;
  // The true zero and span are texts already and reach the sentences unchanged.
  check.true_zero = "0,054";
  check.true_span = "35,497";
  check.model_error = {-0.0412, 0.969};
  check.interpolation_error = {0.2671, 0.4375};
  check.optimal_error = {-0.0649, 0.5};
  // Each pair is a limit in % of span and the points needed under it: no count gives the refusal
  // line, 1 gives the singular and 8 the plural, and the limit 1.0 prints as 1.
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
  // The two sentences are joined by a newline, the table's first.
  EXPECT_EQ(zero_span_words(specified, check),
            "The table: Zero = 0,000, Span = 35,605\nThe true tank: Zero = 0,054, Span = 35,497");
  ChartContent content;
  content.other.zero = "0,054";
  content.other.span = "35,497";
  EXPECT_EQ(other_table_words(content), "The other table: Zero = 0,054, Span = 35,497");
}

// The charts' readout at one Input, with the window's decimal separator: a line for each value the
// charts have there.
TEST(ReadoutWords, NameEachValueReadOffWithTheDecimalSeparatorOfTheWindow) {
  const ScopeExit restore([saved = format_settings()] { format_settings() = saved; });
  // Each Reading holds the Input, the true Output, the instrument's Output and the error; an
  // absent value drops its line, and the Input and the error get three decimals, the Outputs four.
  const struct {
    const char* name;
    Reading reading;
    char separator;
    std::vector<std::string> words;
  } cases[] = {
      {"the Output chart",
       {0.412, 0.38304, 0.38512, -0.21262},
       '.',
       {"Input 0.412", "True Output 0.3830", "Instrument's Output 0.3851", "Error -0.213 %"}},
      {"the error chart",
       {0.9, std::nullopt, std::nullopt, 0.05},
       '.',
       {"Input 0.900", "Error 0.050 %"}},
      {"beyond the lines", {0.001, std::nullopt, std::nullopt, std::nullopt}, '.', {"Input 0.001"}},
      {"a decimal comma",
       {0.412, 0.38304, 0.38512, -0.21262},
       ',',
       {"Input 0,412", "True Output 0,3830", "Instrument's Output 0,3851", "Error -0,213 %"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every case, the comma case included, so the cases do not depend on their order.
    format_settings().decimal_separator = c.separator;
    EXPECT_EQ(readout_words(c.reading), c.words);
  }
}

// The other table's title, as its report prints it, in the words the Chart page's lists show.
TEST(OtherTableTitle, NamesTheVolumesTheInputsAndTheEndsChosen) {
  // An empty ends text leaves out the whole ends clause of the title.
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
