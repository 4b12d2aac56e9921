#pragma once
// A measured fill as the fits take it: each reading of the instrument with the volume the tank
// had been given by then, every correction applied.

#include <string>

namespace fillmap::fill {

struct Reading {
  double level = 0;  // what the instrument read, size units from its own zero
  // The volume added since the first batch, corrected: what it takes up in the nominal tank at
  // the reading's temperature, volume units.
  double volume = 0;
  bool excluded = false;  // kept in every listing, left out of the fit
  std::string run;        // several fills, or a fill and a drain, may share one log
  // What a volume of liquid at the reference temperature takes up in the nominal tank at the
  // reading: the liquid's expansion to the tank's temperature over the shell's. The heel, a
  // volume at the reference temperature, counts times this.
  double heel_factor = 1;
};

}  // namespace fillmap::fill
