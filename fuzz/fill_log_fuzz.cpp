// A measured fill's log from arbitrary bytes, with arbitrary corrections and fits: it must be read
// or refused with the log's own error; a log read writes back as CSV that reads as the same log, a
// log accepted by the corrections gives a finite reading for every row, and a fit of its readings
// is refused with a sentence or gives finite figures and a table of finite Outputs.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "analysis/true_tank.h"
#include "fill/corrections.h"
#include "fill/fill_log.h"
#include "fill/fitted_table.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The tank every log is fitted to: a horizontal cylinder with flat ends, 2 m across, 5 m long,
// in m3.
const fillmap::Calculation& nominal() {
  static const fillmap::Calculation calculated = [] {
    fillmap::TankTexts texts;
    texts.shape = fillmap::shape_flat_ends;
    texts.fields[fillmap::ParameterField::diameter] = "2";
    texts.fields[fillmap::ParameterField::length_cyl] = "5";
    texts.fields[fillmap::ParameterField::angle] = "0";
    texts.volume = "m3";
    return fillmap::calculate(texts);
  }();
  return calculated;
}

// Fits the readings as `settings` asks; a fit that passes has finite figures and a table.
void fit_readings(const std::vector<fillmap::fill::Reading>& readings,
                  const fillmap::fill::FitSettings& settings) {
  using namespace fillmap;
  try {
    const fill::Fit fit =
        fill::fit_fill(analysis::true_tank(nominal(), std::nullopt), readings, settings);
    for (const double figure : {fit.rms_level, fit.max_level, fit.rms_pct, fit.max_pct})
      require(std::isfinite(figure));
    for (const fill::Parameter& parameter : fit.parameters)
      require(std::isfinite(parameter.fitted));
    for (const fill::FittedRow& row : fit.rows)
      require(row.excluded || std::isfinite(row.fitted_volume));
    const fill::FittedTable fitted =
        fill::table_of_curve(nominal(), fill::curve_of_fit(nominal(), fit), Spacing::even, 5);
    for (const TableRow& row : fitted.table.rows) require(std::isfinite(row.output));
  } catch (const fill::FitError&) {
  } catch (const analysis::Refused&) {
  }
}

}  // namespace

// Input: three bytes of settings, then the CSV. The first byte chooses the decimal separator
// (bit 0: "," or "."), the liquid (bits 1 and 2: none, water, a coefficient), the fit (bit 3:
// geometry or monotone) and the free dimensions (bit 4: the diameter, bit 5: the length); the
// second the
// meter factor, 0.4 to 1.675; the third the liquid's coefficient, -0.0032 to 0.0223 per kelvin.
// Each range reaches beyond the limits on both sides or one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fillmap::fill;
  if (size < 3) return 0;
  const char separator = data[0] & 1 ? ',' : '.';
  Corrections corrections;
  constexpr Liquid liquids[] = {Liquid::none, Liquid::water, Liquid::coefficient, Liquid::water};
  corrections.liquid = liquids[(data[0] >> 1) & 3];
  corrections.meter_factor = 0.4 + data[1] / 200.0;
  corrections.liquid_expansion = (data[2] - 32) * 1e-4;
  const std::string_view csv(reinterpret_cast<const char*>(data + 3), size - 3);

  FillLog log;
  try {
    log = read_fill_log_csv(csv);
  } catch (const FillLogError&) {
    return 0;
  }
  require(read_fill_log_csv(fill_log_csv(log)) == log);
  require(fill_log(fill_file_texts(log, {})) == log);
  try {
    const CorrectedLog result = corrected(log, corrections, separator);
    require(result.readings.size() == log.rows.size());
    for (const Reading& reading : result.readings)
      require(std::isfinite(reading.level) && std::isfinite(reading.volume));
    check_levels_inside(result.readings, -1, 10, separator);
    FitSettings settings;
    settings.mode = data[0] & 8 ? FitMode::monotone : FitMode::geometry;
    if (data[0] & 16) settings.free.push_back(Dimension::diameter);
    if (data[0] & 32) settings.free.push_back(Dimension::length);
    // Long logs fit as short ones do, only slower than a fuzzer's run should wait.
    if (result.readings.size() <= 300) fit_readings(result.readings, settings);
  } catch (const FillLogError&) {
  }
  return 0;
}
