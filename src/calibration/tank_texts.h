#pragma once
// A tank as the user typed it: the shape code, the texts of the parameter fields and the chosen
// units. The window, tank files and fillmap-table all hand the calculation this one value.

#include <map>
#include <string>

#include "calibration/table_description.h"

namespace fillmap {

// The parameter fields of the input page, in the order the calculation reads them.
enum class ParameterField {
  points,
  diameter,
  length_cyl,
  angle,
  length_con,
  min_signal,
  max_signal
};

// The start values are the window's and fillmap-table's: a sphere of diameter "10" from "min" to
// "max" in 15 points, meters and m3.
struct TankTexts {
  int shape = 0;
  std::map<ParameterField, std::string> fields = {
      {ParameterField::points, "15"},     {ParameterField::diameter, "10"},
      {ParameterField::length_cyl, ""},   {ParameterField::angle, "0"},
      {ParameterField::length_con, ""},   {ParameterField::min_signal, "min"},
      {ParameterField::max_signal, "max"}};
  std::string size = size_units[0];
  std::string volume = volume_units[0];

  bool operator==(const TankTexts&) const = default;
};

}  // namespace fillmap
