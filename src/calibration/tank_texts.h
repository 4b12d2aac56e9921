#pragma once
// A tank as the user typed it: the shape code, the texts of the parameter fields, the chosen
// units and ends. The window, tank files and fillmap-table all hand the calculation this one value.

#include <map>
#include <string>

#include "calibration/table_description.h"
#include "vocabulary/vocabulary.h"

namespace fillmap {

// Every parameter's start text.
inline std::map<ParameterField, std::string> start_texts() {
  std::map<ParameterField, std::string> texts;
  for (const Parameter& parameter : parameters) texts[parameter.field] = parameter.start;
  return texts;
}

// The start values are the window's and fillmap-table's: a sphere of diameter "10" from "min" to
// "max" in 15 points, meters and m3.
struct TankTexts {
  int shape = shape_spherical;
  std::map<ParameterField, std::string> fields = start_texts();
  std::string size = size_units[0];
  std::string volume = volume_units[0];
  std::string ends;  // the dished ends' word; empty for the shape's first choice

  bool operator==(const TankTexts&) const = default;
};

}  // namespace fillmap
