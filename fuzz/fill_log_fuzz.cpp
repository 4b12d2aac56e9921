// A measured fill's log from arbitrary bytes, with arbitrary corrections: it must be read or
// refused with the log's own error; a log read writes back as CSV that reads as the same log, and
// a log accepted by the corrections gives a finite reading for every row.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fill/corrections.h"
#include "fill/fill_log.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Input: three bytes of settings, then the CSV. The first byte chooses the decimal separator
// (bit 0: "," or ".") and the liquid (bits 1 and 2: none, water, a coefficient); the second the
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
  require(fill_log(fill_texts(log, {})) == log);
  try {
    const CorrectedLog result = corrected(log, corrections, separator);
    require(result.readings.size() == log.rows.size());
    for (const Reading& reading : result.readings)
      require(std::isfinite(reading.level) && std::isfinite(reading.volume));
    check_levels_inside(result.readings, -1, 10, separator);
  } catch (const FillLogError&) {
  }
  return 0;
}
