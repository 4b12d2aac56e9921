// fillmap-table beside the real tank: the options, and what they print.

#include "cli/true_tank_options.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "cli/text_output.h"
#include "platform/conversions.h"

namespace fillmap::cli {

namespace {

const std::map<std::string, exact::ShallowEnds> ends_words = {
    {"stated", exact::ShallowEnds::stated},
    {"din28011", exact::ShallowEnds::din28011},
    {"din28013", exact::ShallowEnds::din28013}};
const std::map<std::string, analysis::Model> model_words = {
    {"instrument", analysis::Model::instrument}, {"exact", analysis::Model::true_geometry}};
const std::map<std::string, analysis::Spacing> spacing_words = {
    {"even", analysis::Spacing::even}, {"optimal", analysis::Spacing::optimal}};

std::vector<std::string> words_of(const auto& words) {
  std::vector<std::string> list;
  for (const auto& [word, value] : words) list.push_back(word);
  return list;
}

// A number of the check as a person reads it, with the user's decimal separator.
std::string number_text(double value, int digits) { return FloatToStrF(value, 7, digits); }

// An advice limit as its key names it: "0.1", "0.5", "1".
std::string limit_text(double limit) {
  std::ostringstream text;
  text << limit;
  return text.str();
}

std::string points_text(const std::optional<int>& points) {
  return points ? std::to_string(*points) : "none";
}

void print_chart(const analysis::TrueTank& tank, const TrueTankOptions& options, double step,
                 const std::string& size_unit, const std::string& format) {
  const auto rows = analysis::strapping_chart(tank, step);
  const std::string shape = tank_shape_names[tank.shape.shape];
  // The chart's height and volume columns carry the table's titles; ullage is its own.
  const std::vector<std::string> columns = {title_with_unit(height_column, size_unit),
                                            title_with_unit(volume_column, tank.volume_unit),
                                            "Ullage (" + tank.volume_unit + ")"};
  if (format == "json") {
    nlohmann::ordered_json out;
    out["shape"] = shape;
    out["ends"] = options.ends;
    out["columns"] = columns;
    out["rows"] = nlohmann::json::array();
    for (const auto& row : rows) out["rows"].push_back({row.height, row.volume, row.ullage});
    std::cout << out.dump() << '\n';
    return;
  }
  std::vector<Cells> lines{columns};
  for (const auto& row : rows)
    lines.push_back({fixed_text(row.height), fixed_text(row.volume), fixed_text(row.ullage)});
  if (format == "csv") return print_csv(lines);
  std::cout << shape << " tank, strapping chart\n\n";
  const std::size_t widths[] = {17, 17, 17};
  print_grid(lines, widths);
}

void print_level(const analysis::TrueTank& tank, double volume, const std::string& format) {
  const double height = analysis::level_for(tank, volume);
  if (format == "json")
    std::cout << nlohmann::ordered_json{{"volume", volume}, {"height", height}}.dump() << '\n';
  else
    std::cout << fixed_text(height) << '\n';
}

// An option that takes one of the words of a list.
CLI::Option* add_word_option(CLI::App& app, const char* name, std::string& value, const auto& words,
                             const char* help) {
  return app.add_option(name, value, help)
      ->check(CLI::IsMember(words_of(words)))
      ->capture_default_str();
}

}  // namespace

void TrueTankOptions::add_to(CLI::App& app) {
  add_word_option(app, "--ends", ends, ends_words,
                  "proportions of shallow (dished) ends in the real tank: stated (as the Help "
                  "page draws them), din28011 or din28013");
  auto* check_flag = app.add_flag(
      "--check", check,
      "after the table, how far it is from the real tank: each row's error, the largest error "
      "of the instrument's straight lines between the rows, and how many points keep that "
      "under 0.1, 0.5 and 1 % of span");
  auto* model_option = add_word_option(app, "--model", model, model_words,
                                       "volumes of the table: instrument (its model) or "
                                       "exact (the real tank's shape); same columns either way");
  auto* spacing_option =
      add_word_option(app, "--spacing", spacing, spacing_words,
                      "Inputs of the table: even (equal steps) or optimal (placed where the "
                      "instrument's straight lines stray least from the real tank)");
  auto* chart_option = app.add_option("--chart", chart,
                                      "print a strapping chart instead of the table: height, "
                                      "volume and ullage every STEP size "
                                      "units, from the tank's lowest point to its highest")
                           ->type_name("STEP");
  auto* level_option = app.add_option("--level-for", level_for,
                                      "print the height at which the tank holds VOLUME (in the "
                                      "volume unit) instead of the table")
                           ->type_name("VOLUME");
  for (auto* option : {check_flag, model_option, spacing_option, level_option})
    chart_option->excludes(option);
  for (auto* option : {check_flag, model_option, spacing_option}) level_option->excludes(option);
  app.footer(
      "The table is the instrument's model of the tank. --check, --model exact, --chart and "
      "--level-for reckon with the tank's real shape, dished ends included, wherever they "
      "reach.");
}

bool print_instead_of_table(const TrueTankOptions& options, const Calculation& calculated,
                            const std::string& format) {
  if (!options.chart && !options.level_for) return false;
  const auto tank = analysis::true_tank(calculated, ends_words.at(options.ends));
  if (options.chart)
    print_chart(tank, options, static_cast<double>(StrToFloat(*options.chart)),
                calculated.typed.size, format);
  else
    print_level(tank, static_cast<double>(StrToFloat(*options.level_for)), format);
  return true;
}

std::optional<analysis::Check> table_beside_true_tank(const TrueTankOptions& options,
                                                      Calculation& table) {
  const analysis::TableKind kind{model_words.at(options.model), spacing_words.at(options.spacing)};
  const bool other_table =
      kind.model != analysis::Model::instrument || kind.spacing != analysis::Spacing::even;
  if (!other_table && !options.check) return std::nullopt;
  const analysis::TankCheck tank(table, ends_words.at(options.ends));
  if (other_table) table = tank.make_table(kind, static_cast<int>(table.rows.size()) - 2);
  if (!options.check) return std::nullopt;
  return tank.check(table, kind);
}

nlohmann::ordered_json check_json(const analysis::Check& check) {
  nlohmann::ordered_json out;
  out["true_zero"] = check.true_zero;
  out["true_span"] = check.true_span;
  out["rows"] = nlohmann::json::array();
  for (const auto& row : check.rows)
    out["rows"].push_back({row.input, row.output, row.true_output, row.error_pct});
  out["max_model_error_pct"] = std::abs(check.model_error.error_pct);
  out["max_interpolation_error_pct"] = std::abs(check.interpolation_error.error_pct);
  out["at_input"] = check.interpolation_error.at_input;
  nlohmann::ordered_json needed;
  for (const auto& advice : check.points_needed)
    needed[limit_text(advice.limit_pct)] =
        advice.points ? nlohmann::ordered_json(*advice.points) : nlohmann::ordered_json(nullptr);
  out["points_needed"] = needed;
  return out;
}

void print_check(const analysis::Check& check, const std::string& format) {
  const std::vector<Cells> head = {{},
                                   {"Against the real tank"},
                                   {"True zero", check.true_zero},
                                   {"True span", check.true_span}};
  std::vector<Cells> rows = {{"Input", "Output", "True output", analysis::error_title}};
  for (const auto& row : check.rows)
    rows.push_back({number_text(row.input, 3), number_text(row.output, 3),
                    number_text(row.true_output, 4), number_text(row.error_pct, 3)});
  std::vector<Cells> figures = {
      {"Largest model error (% of span)", number_text(std::abs(check.model_error.error_pct), 3)},
      {"at Input", number_text(check.model_error.at_input, 3)},
      {"Largest interpolation error (% of span)",
       number_text(std::abs(check.interpolation_error.error_pct), 3)},
      {"at Input", number_text(check.interpolation_error.at_input, 3)},
      {"Same number of points on optimal Inputs with true volumes (% of span)",
       number_text(std::abs(check.optimal_error.error_pct), 3)}};
  for (const auto& advice : check.points_needed) {
    std::string limit = limit_text(advice.limit_pct);
    std::replace(limit.begin(), limit.end(), '.', format_settings().decimal_separator);
    figures.push_back({"Points for under " + limit + " % of span", points_text(advice.points)});
  }
  if (format == "csv") {
    std::vector<Cells> lines = head;
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.insert(lines.end(), figures.begin(), figures.end());
    return print_csv(lines);
  }
  for (const auto& line : head) {
    for (std::size_t i = 0; i < line.size(); ++i) std::cout << (i ? " = " : " ") << line[i];
    std::cout << '\n';
  }
  std::cout << '\n';
  const std::size_t widths[] = {7, 14, 14, 20};
  print_grid(rows, widths);
  std::cout << '\n';
  for (const auto& line : figures) std::cout << ' ' << line[0] << ": " << line[1] << '\n';
}

}  // namespace fillmap::cli
