#pragma once
// The fill report's contents for a synthetic fill of a lying cylinder, d 2 and L 6 as typed, made
// through the real corrections, fit and table: the tank is 1 % wider than typed, the instrument's
// zero 30 mm above the bottom, 0.1 m3 in it before the first batch, the meter reads 0.2 % short,
// the levels have up to 2 mm of noise and the fourth reading is left out. The log holds what an
// operator writes down: levels and volumes to four decimals. The fit frees the diameter; the
// table's uncertainty is the GUM's from the settings' start values, as the window works it out.

#include "analysis/true_tank.h"
#include "fill/corrections.h"
#include "report/fill_report.h"
#include "synthetic_fill.h"

namespace fillmap::testing {

inline Calculation lying_cylinder() {
  TankTexts typed;
  typed.shape = shape_flat_ends;
  typed.fields[ParameterField::diameter] = "2";
  typed.fields[ParameterField::length_cyl] = "6";
  return calculate(typed);
}

// The window's words for it: its shape's item, the input page's labels and the first units.
inline ReportWindowTexts lying_cylinder_texts() {
  using enum ParameterField;
  const auto label = [](ParameterField field) {
    return QString::fromLatin1(parameter(field).label);
  };
  return {shapes[shape_flat_ends].item,
          label(diameter),
          label(length_cyl),
          label(length_con),
          label(angle),
          label(min_signal),
          label(max_signal),
          size_units[0],
          volume_units[0]};
}

// The report's contents for `readings` readings of `nominal`, a lying_cylinder().
inline FillReportContent synthetic_fill_report(const Calculation& nominal, int readings) {
  const analysis::TrueTank tank = analysis::true_tank(nominal, std::nullopt);
  exact::Tank wider = tank.shape;
  wider.diameter *= 1.01;
  const TrueFill truth = true_fill(wider, tank.unit_factor, 0.03, 0.1);
  fill::FillLog log{{"level", "volume", "exclude"}, {}};
  for (const fill::Reading& reading :
       measured_fill(truth, even_batches(truth, readings, 0.95), 0.002))
    log.rows.push_back({fill::number_text(reading.level, '.', 4),
                        fill::number_text(reading.volume / 1.002, '.', 4),
                        log.rows.size() == 3 ? "1" : ""});
  const fill::CorrectedLog corrected = fill::corrected(log, {.meter_factor = 1.002}, '.');
  const fill::FillSettings settings{
      {fill::FitMode::geometry, {fill::Dimension::diameter}, 0.005}, {.meter_factor = 1.002}, {}};
  FillReportContent content{lying_cylinder_texts(),
                            corrected.corrections,
                            log,
                            settings,
                            fill::fit_fill(tank, corrected.readings, settings.fit),
                            {},
                            {},
                            {}};
  const analysis::VolumeCurve curve = fill::curve_of_fit(nominal, content.fit);
  content.table = fill::table_of_curve(nominal, curve, Spacing::even, 10);
  content.uncertainty = fill::table_uncertainty(corrected, content.fit, settings.fit.level_noise,
                                                curve, content.table, settings.uncertainty);
  return content;
}

}  // namespace fillmap::testing
