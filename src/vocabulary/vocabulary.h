#pragma once
// The program's words, each spelled once: the tank shapes, the parameters a tank is typed with,
// the choices of ends, volumes and Inputs, and the few numbers every writer shares. The window,
// tank files, fillmap-table, the calculation, the true geometry and the analysis all read them
// here, so that no two places can name one thing differently. Needs nothing of the program.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fillmap {

// Numbers written the same way everywhere.
inline constexpr double percent = 100;    // per unit
inline constexpr int shown_digits = 7;    // the significant digits of a number shown
inline constexpr int shown_decimals = 3;  // and its decimals

// The parameter fields of a tank, in the order the calculation reads them.
enum class ParameterField {
  points,
  diameter,
  length_cyl,
  angle,
  length_con,
  min_signal,
  max_signal
};

// A parameter as every front end names it: its field, its tank-file key, fillmap-table's
// option, the input page's label, the option's help, and the text it starts with.
struct Parameter {
  ParameterField field;
  const char* key;
  const char* option;
  const char* label;
  const char* help;
  const char* start;
};

// The heights' keywords: the bottom and the top of the tank.
inline constexpr const char* min_keyword = "min";
inline constexpr const char* max_keyword = "max";

// How many points a table may have.
inline constexpr int min_points = 1;
inline constexpr int max_points = 25;

// In the input page's order, which tank files and fillmap-table's options follow too.
inline constexpr std::array<Parameter, 7> parameters = {{
    {ParameterField::diameter, "diameter", "--diameter", "Diameter (d)", "diameter d", "10"},
    {ParameterField::length_cyl, "length", "--length", "Length of cylinder (L)",
     "length of cylinder L", ""},
    {ParameterField::length_con, "cone", "--cone", "Length of cone (L1)", "length of cone L1", ""},
    {ParameterField::angle, "angle", "--angle", "Angle of inclination",
     "angle of inclination x in degrees", "0"},
    {ParameterField::min_signal, "h1", "--h1", "Height (h1)",
     "height h1 of the minimum signal, or min", min_keyword},
    {ParameterField::max_signal, "h2", "--h2", "Height (h2)",
     "height h2 of the maximum signal, or max", max_keyword},
    {ParameterField::points, "points", "--points", "Number of points", "number of points N", "15"},
}};

const Parameter& parameter(ParameterField field);

// The tank shapes, coded as the shape radio group numbers its items.
enum TankShape : std::uint8_t {
  shape_spherical = 0,
  shape_conical = 1,
  shape_flat_ends = 2,
  shape_shallow_ends = 3,
  shape_deep_ends = 4,
  shape_hemispherical_ends = 5,
};
inline constexpr int tank_shape_count = 6;

// A shape: its item text, the input page's drawing of it, and the dimensions it has besides the
// diameter (every shape has the diameter, both heights and the points).
struct Shape {
  const char* item;
  const char* picture;
  bool length;  // L, the cylinder
  bool cone;    // L1, the cone under the upright cylinder
  bool angle;   // the inclination of the cylinder's axis
};
inline constexpr std::array<Shape, tank_shape_count> shapes = {{
    {"Spherical", ":/tank_sphere.svg", false, false, false},
    {"Conical", ":/tank_cone.svg", true, true, false},
    {"Cylindrical (flat ends)", ":/tank_cylinder.svg", true, false, true},
    {"Cylindrical (shallow ends)", ":/tank_cylinder.svg", true, false, true},
    {"Cylindrical (deep ends)", ":/tank_cylinder.svg", true, false, true},
    {"Cylindrical (hemispherical ends)", ":/tank_cylinder.svg", true, false, true},
}};

// Whether a tank of shape `code` (0 to 5) has the parameter.
bool uses(int code, ParameterField field);

// A shape's name as a title: "Conical tank".
std::string tank_title(std::string_view item);

// A choice the user makes among a few values: its value, fillmap-table's word, the window's
// label and what it means.
template <typename Value>
struct Choice {
  Value value;
  const char* word;
  const char* label;
  const char* meaning;
};

// The proportions of a dished end, in units of the diameter d: a torispherical head's crown and
// knuckle radii, or an ellipsoidal head's depth (crown 0).
struct Ends {
  double crown = 0;    // crown radius R / d
  double knuckle = 0;  // knuckle radius r / d
  double depth = 0;    // an ellipsoidal head's depth / d
  bool operator==(const Ends&) const = default;
};

// The ends each dished shape offers, the first its start value; a head from its data sheet is
// written "torispherical:R/d,r/d" or "ellipsoidal:depth/d".
inline constexpr std::array<Choice<Ends>, 2> shallow_end_choices = {{
    {{1, 0.06}, "stated", "as on the Help page", "Crown radius R = d, knuckle radius r = 0.06 R"},
    {{1, 0.1}, "din28011", "DIN 28011", "Crown radius R = d, knuckle radius r = 0.1 d"},
}};
inline constexpr std::array<Choice<Ends>, 2> deep_end_choices = {{
    {{0, 0, 0.25}, "stated", "as on the Help page", "Semi-ellipsoid of depth d/4"},
    {{0.8, 0.154}, "din28013", "DIN 28013", "Crown radius R = 0.8 d, knuckle radius r = 0.154 d"},
}};
inline constexpr const char* torispherical_word = "torispherical";
inline constexpr const char* ellipsoidal_word = "ellipsoidal";

// The choices of ends for shape `code`: the shallow or deep ends', none for the other shapes.
const std::array<Choice<Ends>, 2>* end_choices(int code);

// Whether the proportions close a head: a crown radius from d/2 to max_crown d and a positive
// knuckle radius of at most half the crown radius and d/2, or a positive depth of at most d/2.
// A flatter crown would be a flat end, and leaves too few digits for the head's volume.
inline constexpr double max_crown = 10;
bool closes(const Ends& ends);

// Whether a word is one of the ends' words: a choice of either dished shape, or a head from its
// data sheet whether it closes or not.
bool names_ends(std::string_view word);

// The ends a word names for shape `code`: a word of the shape's choices or a head from its data
// sheet that closes. A shape without dished ends takes any such word of either dished shape and
// uses none. Raises std::invalid_argument with one sentence for any other word.
Ends ends_of_word(int code, std::string_view word);

// Where a table's volumes come from: the instrument's model of the tank, or the tank's exact
// geometry.
enum class Model : std::uint8_t { instrument, exact };
inline constexpr std::array<Choice<Model>, 2> model_choices = {{
    {Model::instrument, "instrument", "instrument model", "the instrument's model of the tank"},
    {Model::exact, "exact", "exact geometry", "the real tank's shape"},
}};

// Where a table's rows stand: equal steps of the Input, or the Inputs where the instrument's
// straight lines stray least from the real tank.
enum class Spacing : std::uint8_t { even, optimal };
inline constexpr std::array<Choice<Spacing>, 2> spacing_choices = {{
    {Spacing::even, "even", "even", "equal steps"},
    {Spacing::optimal, "optimal", "optimal",
     "placed where the instrument's straight lines stray least from the real tank"},
}};

// The label and the word of the choice of `value`; empty for a value not among the choices.
template <typename Value, std::size_t count>
const char* label_of(const std::array<Choice<Value>, count>& choices, Value value) {
  for (const Choice<Value>& choice : choices)
    if (choice.value == value) return choice.label;
  return "";
}
template <typename Value, std::size_t count>
const char* word_of(const std::array<Choice<Value>, count>& choices, Value value) {
  for (const Choice<Value>& choice : choices)
    if (choice.value == value) return choice.word;
  return "";
}

// The choice a word names; none for a word of no choice.
template <typename Value, std::size_t count>
std::optional<Value> choice_of_word(const std::array<Choice<Value>, count>& choices,
                                    std::string_view word) {
  for (const Choice<Value>& choice : choices)
    if (word == choice.word) return choice.value;
  return std::nullopt;
}

}  // namespace fillmap
