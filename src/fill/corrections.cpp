// The log's rows read as numbers, checked and corrected.

#include "fill/corrections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace fillmap::fill {

namespace {

// How many batches and readings a correction changed, for its sentences; the row whose missing
// temperature keeps the liquid's expansion out, if any.
struct Tally {
  int expanded_batches = 0;
  int referred_readings = 0;
  std::optional<std::pair<std::size_t, Column>> missing_temperature;
};

// The temperatures taken, degrees C, the reference's and the log's alike: the settings' limits,
// and for water where its density is known, where it is liquid.
struct Bounds {
  double lower, upper;
};

Bounds temperatures_taken(bool water) {
  if (water) return {min_water_temperature, max_water_temperature};
  const SettingDescription& reference = setting_description(FillSetting::reference_temperature);
  return {reference.low, reference.high};
}

std::string range_text(double low, double high, const std::string& unit, char separator) {
  return number_text(low, separator) + " to " + number_text(high, separator) + unit;
}

void check_limits(double value, double low, double high, const std::string& name,
                  const std::string& unit, char separator) {
  if (value >= low && value <= high) return;
  throw FillLogError("The " + name + ' ' + number_text(value, separator) + unit + " lies outside " +
                     range_text(low, high, unit, separator) + '.');
}

void check_limits(double value, FillSetting setting, const std::string& name,
                  const std::string& unit, char separator) {
  const SettingDescription& limits = setting_description(setting);
  check_limits(value, limits.low, limits.high, name, unit, separator);
}

void check(const Corrections& corrections, char separator) {
  check_limits(corrections.meter_factor, FillSetting::meter_factor, "meter factor", "", separator);
  if (corrections.liquid == Liquid::coefficient)
    check_limits(corrections.liquid_expansion, FillSetting::liquid, "liquid's expansion",
                 " per kelvin", separator);
  const Bounds taken = temperatures_taken(corrections.liquid == Liquid::water);
  check_limits(corrections.reference_temperature, taken.lower, taken.upper, "reference temperature",
               " °C", separator);
  check_limits(corrections.shell_expansion, FillSetting::shell_expansion, "shell's expansion",
               " per kelvin", separator);
}

std::optional<double> temperature(const LogCells& cells, std::size_t row, Column column, bool water,
                                  char separator) {
  const std::optional<double> celsius = cells.optional_number(row, column);
  const Bounds taken = temperatures_taken(water);
  if (celsius && !(*celsius >= taken.lower && *celsius <= taken.upper))
    cells.refuse(row, column,
                 "lies outside " + range_text(taken.lower, taken.upper, " °C", separator) +
                     (water ? ", where water is liquid" : ""));
  return celsius;
}

// A row whose Run is empty (or blank) belongs to the run above it, so that rows logged under a
// labelled one, by hand or by a logger that writes the label once, stay in that fill or drain;
// the first row's empty Run is the unnamed run.
LoggedRow logged_row(const LogCells& cells, std::size_t row, const std::string& run_above,
                     bool water, char separator) {
  const std::string& run = cells.text(row, Column::run);
  return {cells.number(row, Column::level),
          cells.number(row, cells.has(Column::volume) ? Column::volume : Column::added),
          temperature(cells, row, Column::temperature, water, separator),
          temperature(cells, row, Column::tank_temperature, water, separator),
          cells.flag(row, Column::exclude),
          without_blanks(run).empty() ? run_above : run};
}

// A row without a temperature takes the last one given above it in its run: a logger or a
// person writes a temperature when it changes. Gives the first row and column left without one,
// for the liquid's expansion cannot be worked out without them.
std::optional<std::pair<std::size_t, Column>> carry_temperatures_down(
    std::vector<LoggedRow>& rows) {
  std::map<std::string, std::size_t> last_of_run;
  std::optional<std::pair<std::size_t, Column>> missing;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LoggedRow& row = rows[i];
    const auto above = last_of_run.find(row.run);
    for (const auto& [temperature, column] :
         {std::pair{&LoggedRow::meter_temperature, Column::temperature},
          std::pair{&LoggedRow::tank_temperature, Column::tank_temperature}}) {
      if (!(row.*temperature) && above != last_of_run.end())
        row.*temperature = rows[above->second].*temperature;
      if (!(row.*temperature) && !missing) missing = std::pair{i, column};
    }
    last_of_run[row.run] = i;
  }
  return missing;
}

// What the liquid does between temperatures: the volume at `celsius` of liquid that fills a unit
// volume at the reference temperature (the reference density over the density there); 1 when
// the liquid's expansion is not allowed for.
class LiquidVolume {
 public:
  LiquidVolume(const Corrections& corrections, bool applied)
      : corrections_(corrections), applied_(applied && corrections.liquid != Liquid::none) {}

  bool applied() const { return applied_; }

  double at(const std::optional<double>& celsius) const {
    if (!applied_) return 1;
    if (corrections_.liquid == Liquid::water)
      return water_density(corrections_.reference_temperature) / water_density(*celsius);
    return 1 + corrections_.liquid_expansion * (*celsius - corrections_.reference_temperature);
  }

  // How fast at() grows relative to itself, per kelvin, at `celsius`: the liquid's cubic
  // expansion there; 0 when it is not allowed for.
  double rate(const std::optional<double>& celsius) const {
    if (!applied_) return 0;
    if (corrections_.liquid == Liquid::water) {
      // Water's density is a smooth formula: a central difference of a hundredth of a kelvin
      // keeps nine digits of its slope.
      constexpr double step = 0.01;
      return (water_density(*celsius - step) - water_density(*celsius + step)) /
             (2 * step * water_density(*celsius));
    }
    return corrections_.liquid_expansion / at(celsius);
  }

 private:
  const Corrections& corrections_;
  bool applied_;
};

// Each row's batch, as its volume at the reference temperature (its mass over the reference
// density): its metered volume times the meter factor, brought from the meter's temperature to
// the reference; and the row whose content it adds to, if any. A log of batches adds each to the
// row above, or where runs have their own heels to its run's row above, the run's first from
// nothing; a log of totals starts each run from nothing, its first total a batch like the
// others, and adds the differences after it within the run.
struct Batch {
  double volume = 0;
  std::optional<std::size_t> onto;
};

std::vector<Batch> batches_of(const std::vector<LoggedRow>& rows, const Corrections& corrections,
                              const LiquidVolume& liquid, bool totals, bool own_heels,
                              Tally& tally) {
  const auto batch = [&](double metered, const LoggedRow& row) {
    if (liquid.applied()) ++tally.expanded_batches;
    return metered * (1 + row.batch_error) * corrections.meter_factor /
           liquid.at(row.meter_temperature);
  };
  std::vector<Batch> batches;
  std::map<std::string, std::size_t> last_of_run;  // for counts that start with each run
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LoggedRow& row = rows[i];
    const auto before = last_of_run.find(row.run);
    if (!totals && !own_heels)
      batches.push_back({batch(row.volume, row), i ? std::optional(i - 1) : std::nullopt});
    else if (before == last_of_run.end())
      batches.push_back({batch(row.volume, row), std::nullopt});
    else if (!totals)
      batches.push_back({batch(row.volume, row), before->second});
    else
      batches.push_back({batch(row.volume - rows[before->second].volume, row), before->second});
    last_of_run[row.run] = i;
  }
  return batches;
}

// Whether the runs count from their own starts, as `asked` or, on auto, as the log shows (see
// corrected): if so, the sentence that tells the user so and, on auto, why. One run is one count.
std::optional<std::string> own_starts(const std::vector<LoggedRow>& rows, Runs asked, bool totals) {
  // Each run's first row and last, in the order the runs first appear.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [found, added] = index.try_emplace(rows[i].run, runs.size());
    if (added)
      runs.emplace_back(i, i);
    else
      runs[found->second].second = i;
  }
  if (runs.size() < 2 || asked == Runs::share_heel) return std::nullopt;
  const std::string heels =
      "a heel is fitted for each of the " + std::to_string(runs.size()) + " runs.";
  if (asked == Runs::own_heel)
    return "The runs' volumes count from each run's own start, as the Runs setting asks: " + heels;
  // Batches add up across the runs as they were given.
  if (!totals) return std::nullopt;
  for (std::size_t k = 1; k < runs.size(); ++k) {
    const double start = rows[runs[k].first].volume, before = rows[runs[k - 1].second].volume;
    if (std::abs(start) < std::abs(start - before))
      return "Run \"" + rows[runs[k].first].run +
             "\" starts from a total nearer 0 than the last of the run before it, so the runs' "
             "volumes count from each run's own start: " +
             heels;
  }
  return std::nullopt;
}

// The batches whose sum the tank holds after row `row`, that row's first.
template <typename Visit>
void for_each_batch_in(const std::vector<Batch>& batches, std::size_t row, Visit visit) {
  for (std::optional<std::size_t> at = row; at; at = batches[*at].onto) visit(*at);
}

// Refuses a run that both fills and drains: within a run, the readings fitted must keep their
// levels and volumes from falling, or from rising. A repeated level is no change.
void check_directions(const std::vector<Reading>& readings) {
  struct Run {
    std::size_t last;
    int direction = 0;  // 1 fills, -1 drains, 0 not known yet
  };
  std::map<std::string, Run> runs;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& reading = readings[i];
    if (reading.excluded) continue;
    const auto [found, first] = runs.try_emplace(reading.run, Run{i});
    Run& run = found->second;
    if (first) continue;
    const Reading& before = readings[run.last];
    const int level = (reading.level > before.level) - (reading.level < before.level);
    const int volume = (reading.volume > before.volume) - (reading.volume < before.volume);
    if (level * volume < 0)
      throw FillLogError(
          row_name(i) + (level > 0 ? ": the level goes up while the volume goes down."
                                   : ": the level goes down while the volume goes up."),
          LogPlace{i, {}});
    const int step = level ? level : volume;
    if (step * run.direction < 0)
      throw FillLogError(row_name(i) + ": the " + (level ? "level" : "volume") +
                             (step > 0 ? " goes up in a drain; a fill needs a run of its own."
                                       : " goes down in a fill; a drain needs a run of its own."),
                         LogPlace{i, {}});
    if (step) run.direction = step;
    run.last = i;
  }
}

void check_enough_fitted(const std::vector<Reading>& readings) {
  const auto fitted = static_cast<std::size_t>(std::count_if(
      readings.begin(), readings.end(), [](const Reading& reading) { return !reading.excluded; }));
  if (fitted < min_fitted_rows)
    throw FillLogError(std::to_string(fitted) + (fitted == 1 ? " row is" : " rows are") +
                       " left for the fit; it needs at least " + std::to_string(min_fitted_rows) +
                       '.');
}

// How much more the tank holds at a row's temperature than the nominal tank: its dimensions hold
// at the reference temperature, and its volume grows by three times the shell's linear
// expansion. A shell that does not expand is the way to leave this out.
double shell_factor(const LoggedRow& row, const Corrections& corrections, Tally& tally) {
  if (!row.tank_temperature || corrections.shell_expansion == 0) return 1;
  ++tally.referred_readings;
  return 1 + 3 * corrections.shell_expansion *
                 (*row.tank_temperature - corrections.reference_temperature);
}

std::string count_of(int count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::vector<std::string> sentences(const Corrections& corrections, const Tally& tally,
                                   char separator) {
  std::vector<std::string> list;
  if (corrections.meter_factor != 1)
    list.push_back("Meter factor " + number_text(corrections.meter_factor, separator) +
                   " applied to every batch.");
  if (tally.expanded_batches)
    list.push_back(
        (corrections.liquid == Liquid::water
             ? std::string("Water's expansion")
             : "Expansion of " + number_text(corrections.liquid_expansion, separator) +
                   " per kelvin") +
        " allowed for as a mass balance: " + count_of(tally.expanded_batches, "batch", "batches") +
        " at the meter's temperatures, the tank's content at the tank's.");
  else if (tally.missing_temperature && corrections.liquid != Liquid::none)
    list.push_back(
        row_name(tally.missing_temperature->first) + " gives no " +
        (tally.missing_temperature->second == Column::temperature ? "meter's" : "tank's") +
        " temperature, nor does a row above it in its run: the liquid's expansion is "
        "not allowed for.");
  if (tally.referred_readings)
    list.push_back("Shell's expansion of " + number_text(corrections.shell_expansion, separator) +
                   " per kelvin from " + number_text(corrections.reference_temperature, separator) +
                   " °C allowed for in " +
                   count_of(tally.referred_readings, "reading", "readings") + '.');
  return list;
}

// `rows` and `corrections` with `errors` added.
void add_errors(std::vector<LoggedRow>& rows, Corrections& corrections, const InputErrors& errors) {
  corrections.meter_factor *= 1 + errors.meter_factor;
  corrections.shell_expansion += errors.shell_expansion;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LoggedRow& row = rows[i];
    if (i < errors.levels.size()) row.level += errors.levels[i];
    if (i < errors.batches.size()) row.batch_error = errors.batches[i];
    if (row.meter_temperature) *row.meter_temperature += errors.meter_temperature;
    if (row.tank_temperature) *row.tank_temperature += errors.tank_temperature;
  }
}

}  // namespace

LoggedNumbers logged_numbers(const FillLog& log, const Corrections& corrections,
                             char decimal_separator) {
  check(corrections, decimal_separator);
  const LogCells cells(log, decimal_separator);
  LoggedNumbers numbers;
  numbers.totals = cells.has(Column::volume);
  std::vector<LoggedRow>& rows = numbers.rows;
  for (std::size_t row = 0; row < cells.rows(); ++row)
    rows.push_back(logged_row(cells, row, row ? rows.back().run : std::string(),
                              corrections.liquid == Liquid::water, decimal_separator));
  return numbers;
}

CorrectedLog corrected(const FillLog& log, const Corrections& corrections, char decimal_separator,
                       const InputErrors& errors) {
  return corrected(logged_numbers(log, corrections, decimal_separator), corrections,
                   decimal_separator, errors);
}

CorrectedLog corrected(const LoggedNumbers& numbers, const Corrections& given,
                       char decimal_separator, const InputErrors& errors) {
  std::vector<LoggedRow> rows = numbers.rows;
  Corrections corrections = given;
  add_errors(rows, corrections, errors);

  Tally tally;
  // A log without temperatures asks for no correction; one that gives some is told why it gets
  // none.
  const bool temperatures_given = std::any_of(rows.begin(), rows.end(), [](const LoggedRow& row) {
    return row.meter_temperature || row.tank_temperature;
  });
  const auto missing_temperature = carry_temperatures_down(rows);
  const LiquidVolume liquid(corrections, !missing_temperature);
  if (temperatures_given) tally.missing_temperature = missing_temperature;
  const bool totals = numbers.totals;
  const std::optional<std::string> own_heels = own_starts(rows, corrections.runs, totals);
  const std::vector<Batch> batches =
      batches_of(rows, corrections, liquid, totals, own_heels.has_value(), tally);
  CorrectedLog result;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<std::size_t> onto = batches[i].onto;
    const double mass = (onto ? result.readings[*onto].volume : 0) + batches[i].volume;
    result.readings.push_back({rows[i].level, mass, rows[i].excluded, rows[i].run});
  }
  // The directions are the batches': the liquid and the shell may shrink a content that no
  // batch did.
  check_directions(result.readings);
  check_enough_fitted(result.readings);
  // The content at the row's temperature, in the nominal tank: the heel's share too.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LoggedRow& row = rows[i];
    Reading& reading = result.readings[i];
    const double shell = shell_factor(row, corrections, tally);
    reading.heel_factor = liquid.at(row.tank_temperature) / shell;
    ReadingSensitivity& sensitivity = result.sensitivities.emplace_back();
    for_each_batch_in(batches, i, [&](std::size_t j) {
      const double part = batches[j].volume * reading.heel_factor;
      sensitivity.batches.emplace_back(j, part);
      sensitivity.meter_temperature -= part * liquid.rate(rows[j].meter_temperature);
    });
    if (row.tank_temperature) {
      const double warmer = *row.tank_temperature - corrections.reference_temperature;
      sensitivity.tank_temperature = liquid.rate(row.tank_temperature) -
                                     (shell == 1 ? 0 : 3 * corrections.shell_expansion / shell);
      sensitivity.shell_expansion = -3 * warmer / shell;
    }
    reading.volume *= reading.heel_factor;
  }
  result.corrections = sentences(corrections, tally, decimal_separator);
  if (own_heels) result.corrections.push_back(*own_heels);
  result.own_heels = own_heels.has_value();
  return result;
}

double water_density(double celsius) {
  // Tanaka et al., Metrologia 38 (2001) 301, equation 1, for water free of air.
  constexpr double a1 = -3.983035;   // degrees C
  constexpr double a2 = 301.797;     // degrees C
  constexpr double a3 = 522528.9;    // degrees C squared
  constexpr double a4 = 69.34881;    // degrees C
  constexpr double a5 = 999.974950;  // kg/m3
  const double t = celsius;
  return a5 * (1 - (t + a1) * (t + a1) * (t + a2) / (a3 * (t + a4)));
}

}  // namespace fillmap::fill
