/*
 * Turns a Check into the sentences the Chart page and the --check output share. Errors are written
 * as absolute values in % of span at their Input. The advice limits use the decimal separator from
 * format_settings, but limits_list always writes '.'.
 */
#include "analysis/check_words.h"

#include <cmath>
#include <sstream>

#include "calibration/calibration.h"
#include "platform/conversions.h"

namespace fillmap::analysis {

namespace {

std::string error_text(const LargestError& error) {
  return fixed_text(std::abs(error.error_pct)) + " % of span";
}

std::string error_sentence(const char* name, const LargestError& error) {
  return std::string("Largest ") + name + " error: " + error_text(error) + " at Input " +
         fixed_text(error.at_input);
}

}  // namespace

std::string limit_text(double limit_pct, char decimal_separator) {
  std::ostringstream text;
  // Default stream formatting drops trailing zeros, so limits come out as "0.5" or "1". Any '.' is
  // then swapped for the given separator.
  text << limit_pct;
  std::string written = text.str();
  for (char& c : written)
    if (c == '.') c = decimal_separator;
  return written;
}

std::string limits_list() {
  std::string list;
  const std::size_t count = std::size(advice_limits_pct);
  for (std::size_t i = 0; i < count; ++i)
    list += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + limit_text(advice_limits_pct[i], '.');
  return list;
}

CheckWords check_words(const Check& check) {
  CheckWords words{
      error_sentence("model", check.model_error),
      error_sentence("interpolation", check.interpolation_error),
      "With as many points on optimal Inputs and exact volumes: " + error_text(check.optimal_error),
      {}};
  for (const Advice& advice : check.points_needed) {
    const std::string limit =
        "under " + limit_text(advice.limit_pct, format_settings().decimal_separator) + " % of span";
    // An advice without points means no N up to max_points reached the limit. A count of exactly 1
    // takes the singular.
    words.advice.push_back(advice.points
                               ? std::to_string(*advice.points) +
                                     (*advice.points == 1 ? " point keeps" : " points keep") +
                                     " the error " + limit
                               : "No table of up to " + std::to_string(max_points) +
                                     " points keeps the error " + limit);
  }
  return words;
}

std::vector<std::string> CheckWords::sentences() const {
  // Fixed order: model, interpolation and optimal errors, then the advice in limit order.
  std::vector<std::string> all = {model_error, interpolation_error, optimal_error};
  all.insert(all.end(), advice.begin(), advice.end());
  return all;
}

}  // namespace fillmap::analysis
