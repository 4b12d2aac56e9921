#include "vocabulary/vocabulary.h"

#include <algorithm>

namespace fillmap {

const Parameter& parameter(ParameterField field) {
  return *std::find_if(parameters.begin(), parameters.end(),
                       [field](const Parameter& p) { return p.field == field; });
}

bool uses(int code, ParameterField field) {
  const Shape& shape = shapes.at(static_cast<std::size_t>(code));
  switch (field) {
    case ParameterField::length_cyl:
      return shape.length;
    case ParameterField::length_con:
      return shape.cone;
    case ParameterField::angle:
      return shape.angle;
    default:
      return true;
  }
}

std::string tank_title(std::string_view item) { return std::string(item) + " tank"; }

EndProportions proportions(ShallowEnds ends) {
  switch (ends) {
    case ShallowEnds::stated:
      return {1, 0.06};
    case ShallowEnds::din28011:
      return {1, 0.1};
    case ShallowEnds::din28013:
      return {0.8, 0.154};
  }
  return {};
}

}  // namespace fillmap
