#pragma once
// fillmap-table's options for a measured fill: the log to fit and how, or a fill to plan. With
// --fill the table printed is the fitted tank's, followed by the fit; with --plan-fill the plan
// alone.

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>

#include "calibration/calibration.h"
#include "cli/true_tank_options.h"
#include "fill/setting_table.h"
#include "fill/uncertainty.h"

namespace fillmap::cli {

struct FillOptions {
  std::optional<std::string> log_file;
  // The fill's settings as typed, each over the one a tank file keeps; in the settings' order.
  std::array<std::optional<std::string>, fill::setting_descriptions.size()> settings;
  // How the table's uncertainty is propagated, and the Monte Carlo method's draws.
  std::string uncertainty = "gum";
  int trials = fill::default_trials;
  std::optional<int> plan_steps;
  // With plan_steps: the largest U (% of span, k = 2) the table of the planned fill should keep.
  std::optional<double> target_uncertainty;
  // With plan_steps: the texts of the heel (volume units) and of the top (% of the full tank)
  // between which the plan's readings stand.
  std::optional<std::string> heel;
  std::optional<std::string> plan_top;

  // Adds the options to `app`, with their help and the options each cannot go with.
  void add_to(CLI::App& app);

  bool asked() const { return log_file || plan_steps; }
};

// Whether the fill log `file` is a tank file (.fillmap), which keeps the fill's tank with it.
bool is_tank_file(const std::string& file);

// With --fill or --plan-fill given, prints what they ask of the tank calculated as `nominal` (a
// calculation whose tank is known) in `format`, and gives true; otherwise false. With --fill,
// the fitted tank's table of the spacing asked, then the fit; or its strapping chart or the
// height for a volume, when one is asked, alone. Every error is found before anything is
// printed: a refusal leaves as analysis::Refused with its one sentence.
bool print_fill(const FillOptions& options, const TrueTankOptions& true_tank, const Ends& ends,
                const Calculation& nominal, const std::string& format);

}  // namespace fillmap::cli
