#pragma once
// The check of a table in words, as the Chart page shows it and fillmap-table's --check prints
// it: one set of sentences, numbers written as the window writes numbers.

#include <string>
#include <vector>

#include "analysis/check.h"

namespace fillmap::analysis {

struct CheckWords {
  std::string model_error;          // "Largest model error: 0.041 % of span at Input 0.969"
  std::string interpolation_error;  // "Largest interpolation error: 0.267 % of span at ..."
  // "With as many points on optimal Inputs and exact volumes: 0.065 % of span"
  std::string optimal_error;
  // One sentence for each of advice_limits_pct: "11 points keep the error under 0.5 % of span",
  // or that no table of up to 25 points does.
  std::vector<std::string> advice;

  // Every sentence, in the order above.
  std::vector<std::string> sentences() const;
};
CheckWords check_words(const Check& check);

// A limit as people write it, "0.5" or "1", with the decimal separator given.
std::string limit_text(double limit_pct, char decimal_separator);

// The limits joined as a list: "0.1, 0.5 and 1".
std::string limits_list();

}  // namespace fillmap::analysis
