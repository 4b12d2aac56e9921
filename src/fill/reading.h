#pragma once
// A measured fill as the fits take it: each reading of the instrument with the volume the tank
// had been given by then, every correction applied.

#include <string>

namespace fillmap::fill {

struct Reading {
  double level = 0;       // what the instrument read, size units from its own zero
  double volume = 0;      // the volume added since the first batch, corrected, volume units
  bool excluded = false;  // kept in every listing, left out of the fit
  std::string run;        // several fills, or a fill and a drain, may share one log
};

}  // namespace fillmap::fill
