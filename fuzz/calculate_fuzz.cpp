// The whole calculation driven by arbitrary field texts, shape and units: it must end in a
// table, a validation message or one of the program's own errors.

#include <cstddef>
#include <cstdint>
#include <string>

#include "calibration/calibration.h"

// Input: one byte of shape and units, then seven texts separated by newlines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace fillmap;
  TankTexts typed;
  typed.shape = data[0] % 6;
  typed.size = size_units[(data[0] / 6) % 2];
  typed.volume = volume_units[(data[0] / 12) % 4];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (auto& [field, text] : typed.fields) {
    const auto end = rest.find('\n');
    text = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  // Every outcome is a value, a table or its failure: nothing may leave the calculation.
  const Calculation outcome = calculate(typed);
  if (outcome.passed() && outcome.rows.size() < 3) __builtin_trap();
  return 0;
}
