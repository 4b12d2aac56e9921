// fillmap-table: the calibration table for scripts and spreadsheets. It takes the texts a user
// types into the window, runs the same calculation and prints the result.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <clocale>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analysis/true_tank.h"
#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "calibration/table_formats.h"
#include "calibration/tank_file.h"
#include "cli/file_contents.h"
#include "cli/fill_options.h"
#include "cli/text_output.h"
#include "cli/true_tank_options.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "vocabulary/version.h"

namespace {

using namespace fillmap;

constexpr int exit_validation = 1;
constexpr int exit_error = 2;
constexpr int exit_usage = 64;

const std::vector<std::string> size_unit_items(size_units.begin(), size_units.end());
const std::vector<std::string> volume_unit_items(volume_units.begin(), volume_units.end());

// The tank as typed, and how to print its table.
struct Options : TankTexts {
  std::string format = "text";
  std::string tank_file;
  cli::TrueTankOptions true_tank;
  cli::FillOptions fill;
};

// The --shape option's help: every shape's code and item.
std::string shape_help() {
  std::string help;
  for (int code = 0; code < tank_shape_count; ++code)
    help += (code ? ", " : "") + std::to_string(code) + ' ' +
            shapes[static_cast<std::size_t>(code)].item;
  return help;
}

// A parameter option's help; the points' with their range.
std::string parameter_help(const Parameter& p) {
  std::string help = p.help;
  if (p.field == ParameterField::points)
    help += ", " + std::to_string(min_points) + " to " + std::to_string(max_points);
  return help;
}

// The tank file whose values the command line's stand over: --tank's, or else the fill's when it
// is kept with its tank, so that a fill is fitted to the tank it was measured in.
std::optional<std::string> tank_file(const CLI::App& app, const Options& options) {
  if (app.count("--tank")) return options.tank_file;
  if (options.fill.log_file && cli::is_tank_file(*options.fill.log_file))
    return options.fill.log_file;
  return std::nullopt;
}

// Takes from the tank file every value the command line does not give.
void take_from_tank_file(const CLI::App& app, const std::string& file, Options& options) {
  const TankTexts tank = read_tank(cli::file_contents(file));
  if (!app.count("--shape")) options.shape = tank.shape;
  for (const Parameter& p : parameters)
    if (!app.count(p.option)) options.fields[p.field] = tank.fields.at(p.field);
  if (!app.count("--size")) options.size = tank.size;
  if (!app.count("--volume")) options.volume = tank.volume;
  if (!app.count("--ends") && !tank.ends.empty()) options.true_tank.ends = tank.ends;
}

// The table's JSON, with the check beside the true tank after the rows when asked for.
void print_json(const TableTexts& texts, const std::optional<analysis::Check>& check) {
  auto out = nlohmann::ordered_json::parse(table_json(texts));
  if (check) out["check"] = cli::check_json(*check);
  std::cout << out.dump() << '\n';
}

// Numbers are read and written with the decimal separator of LC_NUMERIC; everything else of
// the program stays in the C locale.
void take_decimal_separator_from_environment() {
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] && !point[1]) format_settings().decimal_separator = point[0];
  }
  std::setlocale(LC_NUMERIC, "C");
}

int run(const Options& options) {
  Calculation table;
  std::optional<analysis::Check> check;
  try {
    const Ends ends = options.true_tank.ends_for(options.shape);
    table = calculate(options);
    // A table the instrument's model cannot resolve is refused, but its tank still answers what
    // the true geometry gives.
    if (table.tank_known() && (options.true_tank.from_true_geometry() || options.fill.asked()))
      table.failure.reset();
    if (table.failure && table.failure->refused) {
      std::cerr << table.failure->message << '\n';
      return exit_validation;
    }
    if (table.failure) raise(*table.failure);
    if (cli::print_fill(options.fill, options.true_tank, ends, table, options.format)) return 0;
    if (cli::print_instead_of_table(options.true_tank,
                                    analysis::contents_of(analysis::true_tank(table, ends)), table,
                                    options.format))
      return 0;
    check = cli::table_beside_true_tank(options.true_tank, ends, table);
  } catch (const analysis::Refused& refusal) {
    std::cerr << refusal.what() << '\n';
    return exit_validation;
  } catch (const Exception& error) {
    std::cerr << exception_box_message(error) << '\n';
    return exit_error;
  }
  const TableTexts texts = table.table_texts(shapes[static_cast<std::size_t>(options.shape)].item);
  if (options.format == "json")
    print_json(texts, check);
  else if (options.format == "csv")
    std::cout << table_csv(texts);
  else
    std::cout << table_text(texts);
  if (check && options.format != "json") cli::print_check(*check, options.format);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  take_decimal_separator_from_environment();
  Options options;
  CLI::App app{
      "Prints the calibration table of a tank: ZERO, SPAN and the normalized\n"
      "linearisation rows, from the same texts the FILLMAP window takes.",
      "fillmap-table"};
  app.set_version_flag("--version", std::string("fillmap-table ") + fillmap_version);
  app.add_option("--shape", options.shape, shape_help())
      ->check(CLI::Range(0, tank_shape_count - 1))
      ->capture_default_str();
  for (const Parameter& p : parameters)
    app.add_option(p.option, options.fields[p.field], parameter_help(p))->capture_default_str();
  app.add_option("--size", options.size, "size unit")
      ->check(CLI::IsMember(size_unit_items))
      ->capture_default_str();
  app.add_option("--volume", options.volume, "volume unit")
      ->check(CLI::IsMember(volume_unit_items))
      ->capture_default_str();
  app.add_option("--format", options.format, "output format")
      ->check(CLI::IsMember({"text", "csv", "json"}))
      ->capture_default_str();
  app.add_option("--tank", options.tank_file,
                 "tank file (.fillmap) to read; the options given here override its values");
  options.true_tank.add_to(app);
  options.fill.add_to(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ExcludesError& error) {
    std::cerr << error.what() << '\n';
    return exit_validation;
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : exit_usage;
  }
  if (const std::optional<std::string> file = tank_file(app, options)) {
    try {
      take_from_tank_file(app, *file, options);
    } catch (const TankFileError& error) {
      std::cerr << file_message("open", "tank file", *file, error.what()) << '\n';
      return exit_validation;
    }
  }
  return run(options);
}
