#pragma once
// fillmap-table's options that set the table beside the real tank: the check of the table,
// tables of exact volumes or with optimal Inputs, a strapping chart, the height for a
// volume. None of them given, the output is the instrument's table alone.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analysis/check.h"

namespace fillmap::cli {

struct TrueTankOptions {
  std::string ends = "stated";
  std::string model = "instrument";
  std::string spacing = "even";
  bool check = false;
  std::optional<std::string> chart;      // the text of the step
  std::optional<std::string> level_for;  // the text of the volume

  // Adds the options to `app`, with their help and the options each cannot go with.
  void add_to(CLI::App& app);

  // The ends for a tank of shape `code`; analysis::Refused for ends that do not fit the shape or
  // close no head.
  Ends ends_for(int code) const;

  // Whether what is asked comes from the true geometry alone, not from the instrument's table:
  // a strapping chart, a height for a volume, a table of exact volumes.
  bool from_true_geometry() const;
};

// After a calculation whose tank is known: prints the strapping chart or the height for a volume
// of what `tank` holds (the true tank's contents, or a measured fill's), when one is asked, in
// place of the table, and says whether it did. A text that is no number leaves as
// EConvertError; a step or volume the tank cannot answer as analysis::Refused.
bool print_instead_of_table(const TrueTankOptions& options, const analysis::Contents& tank,
                            const Calculation& calculated, const std::string& format);

// Replaces `table`, a calculation whose tank is known, with the table of the model and spacing
// asked, and gives its check when one is asked.
std::optional<analysis::Check> table_beside_true_tank(const TrueTankOptions& options,
                                                      const Ends& ends, Calculation& table);

// The check as the "check" key of the JSON output, and as a block after the table in text and
// CSV.
nlohmann::ordered_json check_json(const analysis::Check& check);
void print_check(const analysis::Check& check, const std::string& format);

}  // namespace fillmap::cli
