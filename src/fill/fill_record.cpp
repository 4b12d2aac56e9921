/*
 * Turns a fill's typed details, its log and its settings into the lines and rows a fill report
 * prints. detail_lines walks calibration_details in their fixed order and looks each key up in the
 * typed texts. measured_log_rows lines the log's cells up with the fit's rows by index, so `fit`
 * must be the fit of these same rows. settings_lines writes the fit mode, level noise and
 * corrections under each setting's label and unit.
 */
#include "fill/fill_record.h"

#include <algorithm>
#include <cmath>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "fill/fit_texts.h"
#include "platform/conversions.h"

namespace fillmap::fill {

std::string printed_label(const Detail& detail) {
  std::string label = detail.label;
  // Every "&" is removed, not only the first, so "Tan&k identifier" prints as "Tank identifier".
  std::erase(label, '&');
  return label;
}

std::vector<std::string> detail_lines(const DetailTexts& details) {
  std::vector<std::string> lines;
  // Walking the fixed list rather than the map keeps the report's order and leaves out any typed
  // key the list does not name.
  for (const Detail& detail : calibration_details) {
    const auto found = details.find(detail.key);
    // A detail that is missing or only blanks gives no line; the value printed is also its
    // without_blanks form.
    if (found != details.end() && !without_blanks(found->second).empty())
      lines.push_back(printed_label(detail) + ": " + without_blanks(found->second));
  }
  return lines;
}

std::vector<TextRow> measured_log_rows(const FillLog& log, const Fit& fit, const TankTexts& typed) {
  const LogCells cells(log, '.');
  const std::string volume_unit = " (" + typed.volume + ')';
  // Both loops below test cells.has the same way, so a column the log lacks gives neither a title
  // nor a cell, and titles and cells stay aligned.
  const struct {
    Column column;
    std::string title;
  } logged[] = {{Column::level, level_title(typed.size)},
                {Column::volume, "Total logged" + volume_unit},
                {Column::added, "Batch logged" + volume_unit},
                {Column::temperature, "Meter temperature (\u00b0C)"},
                {Column::tank_temperature, "Tank temperature (\u00b0C)"},
                {Column::run, "Run"},
                {Column::exclude, "Left out"}};
  // Residuals are in size units; per_size_unit turns them into the level unit, so 0.0021 in a tank
  // that is not in feet shows as 2.1 mm.
  const LevelUnit unit = level_unit(typed.size);
  TextRow titles{"No."};
  for (const auto& [column, title] : logged)
    if (cells.has(column)) titles.push_back(title);
  titles.push_back("Corrected volume" + volume_unit);
  titles.push_back(std::string("Residual (") + unit.name + ')');
  titles.push_back("Off the fit");
  std::vector<TextRow> rows{titles};
  // fit.rows holds every reading, excluded ones too, so `row` indexes both the fit and the log's
  // cells; the number shown counts from 1.
  for (std::size_t row = 0; row < fit.rows.size(); ++row) {
    const FittedRow& fitted = fit.rows[row];
    TextRow cells_of_row{std::to_string(row + 1)};
    for (const auto& [column, title] : logged)
      if (cells.has(column))
        cells_of_row.push_back(column == Column::exclude ? (fitted.excluded ? "yes" : "")
                                                         : without_blanks(cells.text(row, column)));
    cells_of_row.push_back(fixed_text(fitted.volume));
    // A reading beyond the monotone fit's curve has no residual.
    cells_of_row.push_back(
        std::isfinite(fitted.residual_level)
            ? FloatToStrF(fitted.residual_level * unit.per_size_unit, shown_digits, 1)
            : "-");
    cells_of_row.push_back(fitted.off_fit ? off_fit_mark() : "");
    rows.push_back(std::move(cells_of_row));
  }
  return rows;
}

std::vector<std::string> settings_lines(const FillSettings& settings, const TankTexts& typed,
                                        char decimal_separator) {
  const auto number = [&](double value) { return number_text(value, decimal_separator); };
  const FitSettings& fit = settings.fit;
  const Corrections& corrections = settings.corrections;
  std::string freed;
  // The choices stand in the dimensions' order.
  for (const Dimension dimension : fit.free)
    freed += (freed.empty() ? "" : ", ") +
             std::string(dimension_choices[static_cast<std::size_t>(dimension)].meaning);
  const auto line = [](FillSetting setting, const std::string& value) {
    return std::string(setting_description(setting).label) + ": " + value;
  };
  const auto number_line = [&](FillSetting setting, double value) {
    const std::string unit = unit_text(setting_description(setting).unit, typed.size);
    return line(setting, number(value) + (unit.empty() ? "" : ' ' + unit));
  };
  std::string fit_line = line(FillSetting::fit, word_of(fit_mode_choices, fit.mode));
  // The monotone fit has no dimensions to free; the smooth fit frees them in its geometry.
  if (fit.mode != FitMode::monotone)
    fit_line += "; dimensions freed: " + (freed.empty() ? std::string("none") : freed);
  std::string liquid;
  switch (corrections.liquid) {
    case Liquid::none:
      liquid = "none: batches not corrected for the liquid's expansion";
      break;
    case Liquid::water:
      liquid = "water, its density by Tanaka et al. (2001)";
      break;
    case Liquid::coefficient:
      liquid = "cubic expansion " + number(corrections.liquid_expansion) + " per K";
      break;
  }
  // The level noise is kept in size units and is converted before printing: 0.005 in a tank that
  // is not in feet shows as 5 mm.
  return {
      fit_line,
      number_line(FillSetting::level_noise, fit.level_noise * level_unit(typed.size).per_size_unit),
      number_line(FillSetting::meter_factor, corrections.meter_factor),
      number_line(FillSetting::reference_temperature, corrections.reference_temperature),
      line(FillSetting::liquid, liquid),
      number_line(FillSetting::shell_expansion, corrections.shell_expansion) + " (linear)"};
}

}  // namespace fillmap::fill
