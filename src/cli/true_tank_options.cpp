// fillmap-table beside the real tank: the options, and what they print.

#include "cli/true_tank_options.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "analysis/check_words.h"
#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "cli/text_output.h"
#include "platform/conversions.h"

namespace fillmap::cli {

namespace {

// The words of a choice, for the option's check.
template <typename Value, std::size_t count>
std::vector<std::string> words_of(const std::array<Choice<Value>, count>& choices) {
  std::vector<std::string> words;
  for (const Choice<Value>& choice : choices) words.emplace_back(choice.word);
  return words;
}

// The value of a word the option's check has let through.
template <typename Value, std::size_t count>
Value value_of(const std::array<Choice<Value>, count>& choices, const std::string& word) {
  // Dereferences what choice_of_word finds, so the word must be one of the choices'; for an option
  // added by add_word_option, its IsMember check sees to that.
  return *choice_of_word(choices, word);
}

// An option's help: what it sets, then each word with its meaning.
template <typename Value, std::size_t count>
std::string choice_help(const char* what, const std::array<Choice<Value>, count>& choices) {
  std::string help = std::string(what) + ": ";
  // No separator before the first word, " or " before the last and ", " between the rest: three
  // choices a, b, c give "what: a (…), b (…) or c (…)".
  for (std::size_t i = 0; i < count; ++i)
    help += std::string(i == 0           ? ""
                        : i + 1 == count ? " or "
                                         : ", ") +
            choices[i].word + " (" + choices[i].meaning + ")";
  return help;
}

void print_chart(const analysis::Contents& tank, const TrueTankOptions& options, double step,
                 const Calculation& calculated, const std::string& format) {
  const auto rows = analysis::strapping_chart(tank, step);
  // The shape's item is looked up by the calculated tank's shape code, so the chart names the tank
  // that was calculated, not the one typed.
  const std::string shape = shapes[calculated.tank.tank_shape].item;
  const std::string& size_unit = calculated.typed.size;
  // The chart's height and volume columns carry the table's titles; ullage is its own.
  const std::vector<std::string> columns = {title_with_unit(height_column, size_unit),
                                            title_with_unit(volume_column, tank.volume_unit),
                                            "Ullage (" + tank.volume_unit + ")"};
  // JSON carries the rows' numbers as they are; only the text and CSV forms pass them through
  // fixed_text.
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
  // The column titles come first, so CSV also starts with a header line.
  std::vector<Cells> lines{columns};
  for (const auto& row : rows)
    lines.push_back({fixed_text(row.height), fixed_text(row.volume), fixed_text(row.ullage)});
  // CSV gets the same cells without the chart's title line.
  if (format == "csv") return print_csv(lines);
  std::cout << tank_title(shape) << ", strapping chart\n\n";
  // Each column is 17 characters wide, right-aligned by print_grid.
  const std::size_t widths[] = {17, 17, 17};
  print_grid(lines, widths);
}

void print_level(const analysis::Contents& tank, double volume, const std::string& format) {
  const double height = analysis::level_for(tank, volume);
  // JSON repeats the volume asked beside the height; text prints the height alone.
  if (format == "json")
    std::cout << nlohmann::ordered_json{{"volume", volume}, {"height", height}}.dump() << '\n';
  else
    std::cout << fixed_text(height) << '\n';
}

// The --ends option's help: each dished shape's choices, then the heads from a data sheet.
std::string ends_help() {
  return choice_help("proportions of dished ends in the real tank; shallow ends",
                     shallow_end_choices) +
         choice_help("; deep ends", deep_end_choices) + "; either: a head from its data sheet, " +
         torispherical_word + ":R/d,r/d or " + ellipsoidal_word + ":depth/d";
}

// An option that takes one of the words of a choice.
template <typename Value, std::size_t count>
CLI::Option* add_word_option(CLI::App& app, const char* name, std::string& value,
                             const std::array<Choice<Value>, count>& choices, const char* what,
                             const std::string& more = "") {
  // capture_default_str puts the option's starting word into its help as the default.
  return app.add_option(name, value, choice_help(what, choices) + more)
      ->check(CLI::IsMember(words_of(choices)))
      ->capture_default_str();
}

}  // namespace

void TrueTankOptions::add_to(CLI::App& app) {
  app.add_option("--ends", ends, ends_help())
      ->check(CLI::Validator(
          [](const std::string& word) {
            // A plain IsMember check cannot be used, since a head from a data sheet carries
            // numbers after its word; names_ends decides, and anything it does not name is
            // rejected with the word quoted.
            return names_ends(word) ? std::string() : "no ends are called " + word;
          },
          "ENDS"))
      ->capture_default_str();
  auto* check_flag = app.add_flag(
      "--check", check,
      "after the table, how far it is from the real tank: each row's error, the largest error "
      "of the instrument's straight lines between the rows, and how many points keep that "
      "under " +
          analysis::limits_list() + " % of span");
  auto* model_option = add_word_option(app, "--model", model, model_choices, "volumes of the table",
                                       "; same columns either way");
  auto* spacing_option =
      add_word_option(app, "--spacing", spacing, spacing_choices, "Inputs of the table");
  auto* chart_option = app.add_option("--chart", chart,
                                      "print a strapping chart instead of the table: height, "
                                      "volume and ullage every STEP size "
                                      "units, from the tank's lowest point to its highest")
                           ->type_name("STEP");
  auto* level_option = app.add_option("--level-for", level_for,
                                      "print the height at which the tank holds VOLUME (in the "
                                      "volume unit) instead of the table")
                           ->type_name("VOLUME");
  // --chart prints instead of the table, so it goes with none of --check, --model, --spacing or
  // --level-for.
  for (auto* option : {check_flag, model_option, spacing_option, level_option})
    chart_option->excludes(option);
  // --level-for also prints instead of the table, so the table's options are excluded from it too.
  for (auto* option : {check_flag, model_option, spacing_option}) level_option->excludes(option);
  app.footer(
      "The table is the instrument's model of the tank. --check, --model exact, --chart and "
      "--level-for reckon with the tank's real shape, dished ends included, wherever they "
      "reach.");
}

Ends TrueTankOptions::ends_for(int code) const {
  try {
    // An invalid_argument from reading the ends becomes analysis::Refused, which run reports with
    // its one sentence and the validation exit status.
    return ends_of_word(code, ends);
  } catch (const std::invalid_argument& error) {
    throw analysis::Refused(error.what());
  }
}

bool TrueTankOptions::from_true_geometry() const {
  // True when the answer comes from the real tank's shape; run then clears a failure of the
  // instrument's table as long as the tank is known.
  return chart || level_for || value_of(model_choices, model) == Model::exact;
}

bool print_instead_of_table(const TrueTankOptions& options, const analysis::Contents& tank,
                            const Calculation& calculated, const std::string& format) {
  // With neither option nothing is printed and false lets run go on to the table.
  if (!options.chart && !options.level_for) return false;
  // The STEP or VOLUME text is turned into a number only here, after the table has been
  // calculated.
  if (options.chart)
    print_chart(tank, options, static_cast<double>(StrToFloat(*options.chart)), calculated, format);
  else
    print_level(tank, static_cast<double>(StrToFloat(*options.level_for)), format);
  return true;
}

std::optional<analysis::Check> table_beside_true_tank(const TrueTankOptions& options,
                                                      const Ends& ends, Calculation& table) {
  const analysis::TableKind kind{value_of(model_choices, options.model),
                                 value_of(spacing_choices, options.spacing)};
  // Anything but the instrument's model with even spacing asks for a table other than the one
  // calculated.
  const bool other_table = kind.model != Model::instrument || kind.spacing != Spacing::even;
  // With the default table and no --check, the table is left as calculated.
  if (!other_table && !options.check) return std::nullopt;
  const analysis::TankCheck tank(table, ends);
  // The table is replaced in place, which is why it is taken by reference: run prints the
  // replacement. The count passed is the row count less two, so 12 rows give 10.
  if (other_table) table = tank.make_table(kind, static_cast<int>(table.rows.size()) - 2);
  // A different table without --check is built but not checked.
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
  // The largest errors are given as magnitudes; their sign is dropped.
  out["max_model_error_pct"] = std::abs(check.model_error.error_pct);
  out["max_interpolation_error_pct"] = std::abs(check.interpolation_error.error_pct);
  out["at_input"] = check.interpolation_error.at_input;
  nlohmann::ordered_json needed;
  for (const auto& advice : check.points_needed)
    needed[analysis::limit_text(advice.limit_pct, '.')] =
        advice.points ? nlohmann::ordered_json(*advice.points) : nlohmann::ordered_json(nullptr);
  out["points_needed"] = needed;
  return out;
}

void print_check(const analysis::Check& check, const std::string& format) {
  // The empty first row prints as a blank line, setting the check apart from the table above it.
  const std::vector<Cells> head = {{},
                                   {"Against the real tank"},
                                   {"True zero", check.true_zero},
                                   {"True span", check.true_span}};
  std::vector<Cells> rows = {{"Input", "Output", "True output", analysis::error_title}};
  for (const auto& row : check.rows)
    rows.push_back({fixed_text(row.input), fixed_text(row.output),
                    FloatToStrF(row.true_output, shown_digits, shown_decimals + 1),
                    fixed_text(row.error_pct)});
  const std::vector<std::string> sentences = analysis::check_words(check).sentences();
  // CSV puts the head, the rows and each sentence one after another, a sentence in a single cell.
  if (format == "csv") {
    std::vector<Cells> lines = head;
    lines.insert(lines.end(), rows.begin(), rows.end());
    for (const std::string& sentence : sentences) lines.push_back({sentence});
    return print_csv(lines);
  }
  for (const auto& line : head) {
    // The first cell follows a space and the rest follow " = ", giving lines such as " True zero =
    // …".
    for (std::size_t i = 0; i < line.size(); ++i) std::cout << (i ? " = " : " ") << line[i];
    std::cout << '\n';
  }
  std::cout << '\n';
  // The columns are 7, 14, 14 and 20 characters wide, one for each of the four titles.
  const std::size_t widths[] = {7, 14, 14, 20};
  print_grid(rows, widths);
  std::cout << '\n';
  for (const std::string& sentence : sentences) std::cout << ' ' << sentence << '\n';
}

}  // namespace fillmap::cli
