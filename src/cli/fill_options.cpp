// fillmap-table and a measured fill: the options, and what they print.

#include "cli/fill_options.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "analysis/true_tank.h"
#include "calibration/table_description.h"
#include "calibration/tank_file.h"
#include "cli/file_contents.h"
#include "cli/text_output.h"
#include "fill/fill_log.h"
#include "fill/fill_settings.h"
#include "fill/fit_texts.h"
#include "fill/fitted_fill.h"
#include "fill/planner.h"
#include "platform/conversions.h"

namespace fillmap::cli {

namespace {

// The log and its settings: from a CSV file, or from a tank file that keeps a fill.
struct FillInput {
  fill::FillLog log;
  // Empty for a CSV log; a tank file's fill supplies the settings saved with it.
  fill::SettingTexts settings;
};

// "-" reads standard input to its end and any other name the whole file. The name's extension
// alone picks the reader, so standard input is always read as CSV.
FillInput read_fill_input(const std::string& file) {
  std::string contents;
  try {
    contents = file == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {})
                           : file_contents(file);
  } catch (const TankFileError& error) {
    // A file that cannot be read is reported as a fill log even when it ends in .fillmap, since
    // the kind is chosen only after reading.
    throw analysis::Refused(file_message("open", "fill log", file, error.what()));
  }
  // A CSV log carries no settings, so the options alone set them.
  if (!is_tank_file(file)) return {fill::read_fill_log_csv(contents), {}};
  TankFile tank;
  try {
    tank = read_tank_file(contents);
  } catch (const TankFileError& error) {
    throw analysis::Refused(file_message("open", "tank file", file, error.what()));
  }
  // A tank file saved without a measured fill has nothing to fit, so it is refused by name.
  if (!tank.fill) throw analysis::Refused("The tank file \"" + file + "\" keeps no measured fill.");
  return {fill::fill_log(*tank.fill), tank.fill->settings};
}

// The fill's settings as the options give them, over those of the log's tank file.
fill::SettingTexts setting_texts(const FillOptions& options, fill::SettingTexts texts) {
  // options.settings runs in the same positions as setting_descriptions: an option that was given
  // replaces the file's text under the same key, and one left out keeps it.
  for (std::size_t i = 0; i < options.settings.size(); ++i)
    if (options.settings[i]) texts[fill::setting_descriptions[i].key] = *options.settings[i];
  return texts;
}

// A setting's help: what it is, then in brackets what stands when it is not given and, for a
// number, the numbers taken. A level is typed in the size unit; its start and limits are told in
// millimetres.
std::string setting_help(const fill::SettingDescription& setting) {
  // The help is written before any tank is read, so the first size unit, meters, stands for the
  // size unit.
  const std::string size_unit = size_units[0];
  std::vector<std::string> notes;
  if (setting.unit == fill::SettingUnit::level) notes.push_back("in the size unit");
  const std::string unit = fill::unit_text(setting.unit, size_unit);
  const std::string unit_after = unit.empty() ? "" : ' ' + unit;
  const std::string start = fill::start_text(setting, size_unit, '.');
  // A start given as a word takes no unit after it.
  if (!start.empty()) notes.push_back("default " + start + (setting.start_word ? "" : unit_after));
  if (!std::isnan(setting.low)) {
    // Only a level's limits are scaled by the level unit's per_size_unit; other settings show low
    // and high as stored.
    const double per_metre =
        setting.unit == fill::SettingUnit::level ? fill::level_unit(size_unit).per_size_unit : 1;
    notes.push_back((setting.start_word ? "a number from " : "") +
                    fill::number_text(setting.low * per_metre, '.') + " to " +
                    fill::number_text(setting.high * per_metre, '.') + unit_after);
  }
  std::string help = setting.help;
  // The first note opens with " (" and the rest join with "; ", and the bracket closes only when
  // there was a note: help "H" with notes A and B gives "H (A; B)".
  for (std::size_t i = 0; i < notes.size(); ++i) help += (i == 0 ? " (" : "; ") + notes[i];
  return notes.empty() ? help : help + ')';
}

// The log read, corrected and fitted to the tank calculated as `nominal`.
fill::FittedFill fitted_fill(const FillOptions& options, const Ends& ends,
                             const Calculation& nominal) {
  // The options' settings are laid over the log's own before the fit, and diagnose_fill runs on
  // the result before it is returned.
  const FillInput input = read_fill_input(*options.log_file);
  fill::FittedFill fitted =
      fill::fit_measured_fill(input.log, setting_texts(options, input.settings), nominal, ends,
                              format_settings().decimal_separator);
  fill::diagnose_fill(fitted, nominal, ends);
  return fitted;
}

nlohmann::ordered_json uncertainty_json(const fill::TableUncertainty& uncertainty,
                                        const std::string& size_unit) {
  nlohmann::ordered_json out;
  out["k"] = fill::coverage_factor;
  out["zero"] = uncertainty.zero;
  out["span"] = uncertainty.span;
  out["rows"] = nlohmann::json::array();
  for (const fill::TableUncertainty::Row& row : uncertainty.rows)
    out["rows"].push_back({{"output", row.output}, {"volume", row.volume}});
  out["largest_pct"] = uncertainty.largest_pct;
  out["budget"] = nlohmann::json::array();
  for (const fill::BudgetLine& line : uncertainty.budget) {
    const fill::SettingDescription& input = fill::setting_description(line.input);
    out["budget"].push_back(
        {{"input", input.key},
         {"standard_uncertainty", line.standard_uncertainty},
         {"unit", input.unit == fill::SettingUnit::level ? size_unit
                                                         : fill::unit_text(input.unit, size_unit)},
         {"share_pct", line.share_pct}});
  }
  out["method"] = word_of(fill::uncertainty_method_choices, uncertainty.method);
  out["trials"] = uncertainty.trials;
  // Stored as a fraction and printed as a percentage: 0.012 becomes 1.2.
  out["disagreement_pct"] = uncertainty.disagreement * 100;
  return out;
}

nlohmann::ordered_json fit_json(const fill::FittedFill& fitted,
                                const std::optional<fill::TableUncertainty>& uncertainty,
                                const std::string& size_unit) {
  const fill::Fit& fit = fitted.fit;
  // A standard error the readings do not give is null.
  const auto number = [](double value) {
    // JSON has no NaN or infinity, so every non-finite value is written as null.
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json out;
  out["mode"] = word_of(fill::fit_mode_choices, fit.mode);
  out["parameters"] = nlohmann::ordered_json::object();
  for (const fill::Parameter& p : fit.parameters)
    out["parameters"][p.name] = {
        {"nominal", p.nominal}, {"fitted", p.fitted}, {"standard_error", number(p.standard_error)}};
  out["rms_level"] = fit.rms_level;
  out["max_level"] = fit.max_level;
  out["rms_pct"] = fit.rms_pct;
  out["max_pct"] = fit.max_pct;
  out["corrections"] = fitted.corrected.corrections;
  out["rows"] = nlohmann::json::array();
  for (const fill::FittedRow& row : fit.rows)
    out["rows"].push_back({{"level", row.level},
                           {"volume", row.volume},
                           {"fitted_volume", row.fitted_volume},
                           {"residual_level", row.residual_level},
                           {"residual_pct", row.residual_pct},
                           {"excluded", row.excluded},
                           {"off_fit", row.off_fit}});
  // Only the size of the interpolation error is printed, with its sign dropped; at_input is
  // printed as it stands.
  out["max_interpolation_error_pct"] = std::abs(fitted.table.interpolation_error.error_pct);
  out["at_input"] = fitted.table.interpolation_error.at_input;
  out["diagnostics"] = nlohmann::json::array();
  for (const fill::Diagnostic& diagnostic : fit.diagnostics) {
    nlohmann::ordered_json one = {{"kind", word_of(fill::diagnostic_kind_choices, diagnostic.kind)},
                                  {"text", diagnostic.text}};
    // Row numbers count from 1, so index 0 is printed as row 1.
    if (diagnostic.row) one["row"] = *diagnostic.row + 1;
    if (diagnostic.parameter) one["parameter"] = *diagnostic.parameter;
    out["diagnostics"].push_back(one);
  }
  // The key is left out, rather than written as null, when no uncertainty was worked out.
  if (uncertainty) out["uncertainty"] = uncertainty_json(*uncertainty, size_unit);
  return out;
}

// CSV gets the title, residuals, parameters, rows and sentences as rows with blank rows between
// blocks, and an empty block is skipped together with its blank row. Text prints the same parts as
// aligned grids.
void print_fit(const fill::FittedFill& fitted, const TankTexts& typed, const std::string& format) {
  const fill::FitTexts lines =
      fill::fit_texts(fitted.corrected.corrections, fitted.fit, fitted.table, typed);
  const fill::LabelledValue residuals[] = {lines.rms, lines.largest};
  if (format == "csv") {
    std::vector<Cells> all = {{}, {lines.title}};
    for (const auto& [label, value] : residuals) all.push_back({label, value});
    for (const auto* block : {&lines.parameters, &lines.rows}) {
      if (block->empty()) continue;
      all.push_back({});
      all.insert(all.end(), block->begin(), block->end());
    }
    all.push_back({});
    for (const std::string& sentence : lines.sentences()) all.push_back({sentence});
    // print_csv returns void, so returning its call ends the CSV branch.
    return print_csv(all);
  }
  std::cout << "\n " << lines.title << '\n';
  for (const auto& [label, value] : residuals) std::cout << ' ' << label << " = " << value << '\n';
  std::cout << '\n';
  if (!lines.parameters.empty()) {
    // The labels' column as wide as the longest, with two spaces before it.
    std::size_t label_width = 0;
    for (const Cells& line : lines.parameters)
      label_width = std::max(label_width, line[0].size() + 2);
    const std::size_t widths[] = {label_width, 14, 14, 16};
    print_grid(lines.parameters, widths);
    std::cout << '\n';
  }
  // One width per column of the fit's rows, seven in all.
  const std::size_t widths[] = {16, 17, 17, 15, 22, 10, 13};
  print_grid(lines.rows, widths);
  std::cout << '\n';
  for (const std::string& sentence : lines.sentences()) std::cout << ' ' << sentence << '\n';
}

// Same layout as print_fit: CSV puts each part into rows with blank rows between, while text
// aligns the rows and the budget in grids of their own.
void print_uncertainty(const fill::UncertaintyTexts& lines, const std::string& format) {
  if (format == "csv") {
    std::vector<Cells> all = {{}, {lines.title}};
    for (const auto& [label, value] : {lines.zero, lines.span}) all.push_back({label, value});
    all.push_back({});
    all.insert(all.end(), lines.rows.begin(), lines.rows.end());
    all.push_back({});
    all.insert(all.end(), lines.budget.begin(), lines.budget.end());
    all.push_back({});
    for (const std::string& sentence : lines.sentences) all.push_back({sentence});
    return print_csv(all);
  }
  std::cout << "\n " << lines.title << '\n';
  for (const auto& [label, value] : {lines.zero, lines.span})
    std::cout << ' ' << label << " = " << value << '\n';
  std::cout << '\n';
  const std::size_t row_widths[] = {7, 14, 10, 17, 12, 15};
  print_grid(lines.rows, row_widths);
  std::cout << '\n';
  const std::size_t budget_widths[] = {22, 22, 11};
  print_grid(lines.budget, budget_widths);
  std::cout << '\n';
  for (const std::string& sentence : lines.sentences) std::cout << ' ' << sentence << '\n';
}

// A plan's target uncertainty (% of span), the fewest readings that keep it (none where even
// the most a plan takes do not), and the uncertainty of the plan's own readings.
struct PlanTarget {
  double pct = 0;
  std::optional<int> readings;
  std::optional<double> planned_pct;  // none where the plan's readings are too few to fit
};

// When readings is none, the sentence says more than max_planned_steps readings are needed; when
// planned_pct is none, it says the plan's readings are too few for the fit.
std::string target_sentence(const PlanTarget& target, std::size_t steps) {
  const std::string within = "A table within " + fill::number_text(target.pct, '.') +
                             " % of span (k = 2) for these settings needs ";
  return (target.readings
              ? within + std::to_string(*target.readings) + " readings"
              : within + "more than " + std::to_string(fill::max_planned_steps) + " readings") +
         "; these " + std::to_string(steps) +
         (target.planned_pct ? " give " + fixed_text(*target.planned_pct) + " % of span."
                             : " are too few for the fit.");
}

// The heel and top of a plan as the options give them.
fill::FillReach fill_reach(const FillOptions& options) {
  fill::FillReach reach;
  // An option left out keeps FillReach's own default heel or top; a given text is converted by
  // StrToFloat.
  if (options.heel) reach.heel = static_cast<double>(StrToFloat(*options.heel));
  if (options.plan_top) reach.top_pct = static_cast<double>(StrToFloat(*options.plan_top));
  return reach;
}

void print_plan(const std::vector<fill::PlannedStep>& steps, double heel,
                const std::optional<PlanTarget>& target, const TankTexts& typed,
                const std::string& format) {
  // JSON prints only the steps and the target figures, with null where a count or an uncertainty
  // does not exist, and returns before the grid is built.
  if (format == "json") {
    nlohmann::ordered_json out;
    out["steps"] = nlohmann::json::array();
    for (const fill::PlannedStep& step : steps)
      out["steps"].push_back({{"volume", step.volume}, {"level", step.level}});
    if (target) {
      out["target_uncertainty_pct"] = target->pct;
      out["readings_for_target"] = target->readings ? nlohmann::ordered_json(*target->readings)
                                                    : nlohmann::ordered_json(nullptr);
      out["planned_uncertainty_pct"] = target->planned_pct
                                           ? nlohmann::ordered_json(*target->planned_pct)
                                           : nlohmann::ordered_json(nullptr);
    }
    std::cout << out.dump() << '\n';
    return;
  }
  // The titles carry the tank's chosen units, so a tank in feet gets "Level (feet)".
  std::vector<Cells> lines{
      {"Reading", title_with_unit(volume_column, typed.volume), level_title(typed.size)}};
  for (std::size_t i = 0; i < steps.size(); ++i)
    lines.push_back(
        {std::to_string(i + 1), fixed_text(steps[i].volume), fixed_text(steps[i].level)});
  if (format == "csv") {
    // In CSV the target sentence is one last single-cell row.
    if (target) lines.push_back({target_sentence(*target, steps.size())});
    return print_csv(lines);
  }
  // Over a heel the volumes are the meter's, not what the tank holds.
  std::cout << (heel > 0 ? " Fill plan over a heel of " + fixed_text(heel) + ' ' + typed.volume +
                               ": read the level when the meter shows each volume\n\n"
                         : " Fill plan: read the level when the tank holds each volume\n\n");
  // Widths for the reading number, volume and level columns.
  const std::size_t widths[] = {8, 17, 17};
  print_grid(lines, widths);
  if (target) std::cout << "\n " << target_sentence(*target, steps.size()) << '\n';
}

}  // namespace

// Only the extension decides, compared as written: "pump.FILLMAP", or a name without ".fillmap",
// is read as a CSV log.
bool is_tank_file(const std::string& file) {
  return std::filesystem::path(file).extension() == ".fillmap";
}

void FillOptions::add_to(CLI::App& app) {
  // The returned option is kept so that the options below can need or exclude it.
  auto* fill = app.add_option("--fill", log_file,
                              "fit the tank to a measured fill and print the fitted tank's table, "
                              "then the fit, or with --chart or --level-for what the fitted tank "
                              "holds: LOG is a CSV file (columns level, volume or added, "
                              "temperature, tank_temperature, exclude, run), - for standard "
                              "input, or a tank file that keeps a fill")
                   ->type_name("LOG");
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const fill::SettingDescription& setting = fill::setting_descriptions[i];
    // One option per setting description, each stored in settings at the same index, which
    // setting_texts relies on.
    app.add_option(setting.option, settings[i], setting_help(setting))
        ->type_name(setting.type_name);
  }
  app.add_option("--uncertainty", uncertainty,
                 "how the table's uncertainty is propagated: gum (linearly through the fit, "
                 "checked by " +
                     std::to_string(fill::check_trials) +
                     " Monte Carlo draws) or monte-carlo (the inputs drawn and the log fitted "
                     "again, checked by the GUM)")
      ->type_name("METHOD")
      ->check(CLI::IsMember({"gum", "monte-carlo"}))
      ->needs(fill);
  app.add_option("--trials", trials, "the Monte Carlo method's draws (100 to 1000000)")
      ->type_name("N")
      ->check(CLI::Range(100, 1000000))
      ->needs(fill);
  auto* plan = app.add_option("--plan-fill", plan_steps,
                              "print the volumes at which to read the level in a fill of K "
                              "readings (3 to 200), and the level each should give")
                   ->type_name("K");
  // A fill is either fitted or planned, never both in one run.
  plan->excludes(fill);
  app.add_option("--target-uncertainty", target_uncertainty,
                 "with --plan-fill, the largest expanded uncertainty (k = 2) the table should "
                 "keep, % of span: how many readings reach it for the nominal tank and the fill "
                 "settings given")
      ->type_name("PCT")
      ->check(CLI::PositiveNumber)
      ->needs(plan);
  app.add_option("--heel", heel,
                 "with --plan-fill, the liquid in the tank before the first batch, in the volume "
                 "unit (default 0): the readings start above its level, and their volumes count "
                 "from the first batch, as the meter does")
      ->type_name("VOLUME")
      ->needs(plan);
  app.add_option("--plan-top", plan_top,
                 "with --plan-fill, the most the tank may hold at the last reading, % of the full "
                 "tank (default " +
                     fill::number_text(fill::default_plan_top_pct, '.') + "; " +
                     fill::number_text(fill::min_plan_top_pct, '.') + " to " +
                     fill::number_text(fill::max_plan_top_pct, '.') + ")")
      ->type_name("PCT")
      ->needs(plan);
  // The fill's settings go with a fit, and with a plan whose uncertainty they set.
  app.parse_complete_callback([&app, fill, plan] {
    // Runs once parsing is complete, since needs() cannot ask for one of two options; a setting
    // given without --fill or --plan-fill raises CLI::RequiresError naming that setting.
    if (fill->count() || plan->count()) return;
    for (const fill::SettingDescription& setting : fill::setting_descriptions)
      if (app.get_option(setting.option)->count())
        throw CLI::RequiresError(setting.option, "--fill or --plan-fill");
  });
  // get_option throws CLI::OptionNotFound for a name not yet added, so add_to must run after
  // --check, --model, --spacing, --chart and --level-for are registered.
  for (const char* other : {"--check", "--model"}) fill->excludes(app.get_option(other));
  for (const char* other : {"--check", "--model", "--spacing", "--chart", "--level-for"})
    plan->excludes(app.get_option(other));
}

bool print_fill(const FillOptions& options, const TrueTankOptions& true_tank, const Ends& ends,
                const Calculation& nominal, const std::string& format) {
  // Returns false when options.asked() reports nothing asked, leaving the output to other code.
  if (!options.asked()) return false;
  const std::string shape = shapes[nominal.tank.tank_shape].item;
  try {
    // A plan is handled first and returns at once; it works from the nominal tank and reads no
    // log.
    if (options.plan_steps) {
      const fill::FillReach reach = fill_reach(options);
      std::optional<PlanTarget> target;
      if (options.target_uncertainty) {
        // Without a log, the settings come from the options alone.
        const fill::SettingTexts texts = setting_texts(options, {});
        const Spacing spacing = *choice_of_word(spacing_choices, true_tank.spacing);
        const char separator = format_settings().decimal_separator;
        // The target holds the readings needed for the requested uncertainty and the uncertainty
        // of the requested number of readings, both from the same settings, spacing and reach.
        target = PlanTarget{
            *options.target_uncertainty,
            fill::readings_for_uncertainty(nominal, ends, texts, spacing,
                                           *options.target_uncertainty, reach, separator),
            fill::planned_uncertainty_pct(nominal, ends, texts, spacing, *options.plan_steps, reach,
                                          separator)};
      }
      // The steps are planned on true_tank of the nominal tank with its ends; reach.heel also
      // picks the plan's heading.
      print_plan(fill::plan_fill(analysis::true_tank(nominal, ends), *options.plan_steps, reach),
                 reach.heel, target, nominal.typed, format);
      return true;
    }
    fill::FittedFill fitted = fitted_fill(options, ends, nominal);
    // With --chart or --level-for, the fitted tank's contents are printed in place of the table
    // and nothing more follows.
    if (print_instead_of_table(true_tank, fill::contents_of(fitted.fit, nominal.typed.volume),
                               nominal, format))
      return true;
    // The table is recomputed from the fit at the chosen spacing before its texts and the
    // uncertainty are taken from it.
    fitted.table = fill::table_of_fit(nominal, fitted.fit,
                                      *choice_of_word(spacing_choices, true_tank.spacing));
    const TableTexts texts = fitted.table.table.table_texts(shape);
    const std::optional<fill::TableUncertainty> uncertainty =
        fill::uncertainty_of(nominal, ends, fitted,
                             *choice_of_word(fill::uncertainty_method_choices, options.uncertainty),
                             options.trials, format_settings().decimal_separator);
    if (format == "json") {
      // The table's JSON is parsed back so that "fit" can be added after its keys, keeping one
      // object on one line.
      auto out = nlohmann::ordered_json::parse(table_json(texts));
      out["fit"] = fit_json(fitted, uncertainty, nominal.typed.size);
      std::cout << out.dump() << '\n';
      return true;
    }
    // Text and CSV print the table, then the fit, then the uncertainty when there is one.
    std::cout << (format == "csv" ? table_csv(texts) : table_text(texts));
    print_fit(fitted, nominal.typed, format);
    if (uncertainty)
      print_uncertainty(fill::uncertainty_texts(*uncertainty, fitted.table, nominal.typed), format);
  } catch (const fill::FillLogError& error) {
    throw analysis::Refused(error.what());
  } catch (const fill::FitError& error) {
    throw analysis::Refused(error.what());
  }
  return true;
}

}  // namespace fillmap::cli
