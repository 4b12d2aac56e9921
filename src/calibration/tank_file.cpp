// Tank files: the keys, their order and the checks on reading.

#include "calibration/tank_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "vocabulary/vocabulary.h"

namespace fillmap {

namespace {

using Json = nlohmann::ordered_json;

// The key whose presence marks a JSON object as a tank file; its value is the format number that
// tank_object checks.
constexpr const char* format_key = "fillmap";
constexpr const char* shape_key = "shape";
constexpr const char* size_key = "size";
constexpr const char* volume_key = "volume";
constexpr const char* ends_key = "ends";  // optional, written only when chosen
constexpr const char* fill_key = "fill";  // optional, written only for a tank with a fill
constexpr const char* columns_key = "columns";
constexpr const char* rows_key = "rows";
constexpr const char* settings_key = "settings";
constexpr const char* details_key = "details";              // optional, written only when any
constexpr const char* decimal_comma_key = "decimal_comma";  // optional, written only when true

// Puts a key in double quotes for error texts, so shape becomes "shape".
std::string quoted(const char* key) { return std::string("\"") + key + '"'; }

// A missing key leaves the start shape; a fraction, a negative or too large a code is refused
// before get<int>, so the conversion never sees a bad value.
void read_shape(const Json& object, int& shape) {
  const auto found = object.find(shape_key);
  if (found == object.end()) return;
  if (!found->is_number_integer() || *found < 0 || *found >= tank_shape_count)
    throw TankFileError(quoted(shape_key) + " must be a whole number from 0 to " +
                        std::to_string(tank_shape_count - 1));
  shape = found->get<int>();
}

void read_text(const Json& object, const char* key, std::string& text) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (!found->is_string()) throw TankFileError(quoted(key) + " must be a text in quotes");
  text = found->get<std::string>();
}

template <std::size_t count>
void read_unit(const Json& object, const char* key, const std::array<const char*, count>& items,
               std::string& unit) {
  // Starts from the current unit, so when the key is missing the start unit is what gets checked
  // against the list.
  std::string text = unit;
  read_text(object, key, text);
  if (std::none_of(items.begin(), items.end(), [&](const char* item) { return text == item; })) {
    std::string list;
    // Joins the items with ", " for the message, giving "m3, liters, US gal, ft3" for the volume
    // list.
    for (const char* item : items) list += (list.empty() ? "" : ", ") + std::string(item);
    throw TankFileError(quoted(key) + " must be one of " + list);
  }
  unit = std::move(text);
}

// These predicates are passed by pointer to read_fill_value as its `fits` check.
bool is_text(const Json& value) { return value.is_string(); }

bool is_text_list(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), is_text);
}

bool is_list_of_text_lists(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), is_text_list);
}

bool is_texts_by_name(const Json& value) {
  return value.is_object() && std::all_of(value.begin(), value.end(), is_text);
}

bool is_true_or_false(const Json& value) { return value.is_boolean(); }

// Takes the value of the fill's `key`, when it is there and of the kind `fits` accepts.
template <typename Value>
void read_fill_value(const Json& fill, const char* key, bool (*fits)(const Json&), const char* kind,
                     Value& value) {
  const auto found = fill.find(key);
  if (found == fill.end()) return;
  if (!fits(*found))
    throw TankFileError(quoted(key) + " in " + quoted(fill_key) + " must be " + kind);
  // Converted only after `fits` accepted the value, so get<Value> sees the type it expects.
  value = found->get<Value>();
}

// No "fill" key gives no fill; inside it each missing key keeps FillTexts' default, so an empty
// object reads as an empty fill.
std::optional<FillTexts> read_fill(const Json& object) {
  const auto found = object.find(fill_key);
  if (found == object.end()) return std::nullopt;
  if (!found->is_object()) throw TankFileError(quoted(fill_key) + " must be an object in braces");
  FillTexts fill;
  read_fill_value(*found, columns_key, is_text_list, "a list of texts in quotes", fill.columns);
  read_fill_value(*found, rows_key, is_list_of_text_lists, "a list of lists of texts in quotes",
                  fill.rows);
  read_fill_value(*found, settings_key, is_texts_by_name, "an object of texts in quotes",
                  fill.settings);
  read_fill_value(*found, details_key, is_texts_by_name, "an object of texts in quotes",
                  fill.details);
  read_fill_value(*found, decimal_comma_key, is_true_or_false, "true or false", fill.decimal_comma);
  return fill;
}

// details and decimal_comma are written only when non-empty or true; reading a file back restores
// the same defaults, so a round trip gives an equal FillTexts.
Json fill_object(const FillTexts& fill) {
  Json object;
  object[columns_key] = fill.columns;
  object[rows_key] = fill.rows;
  object[settings_key] = fill.settings;
  if (!fill.details.empty()) object[details_key] = fill.details;
  if (fill.decimal_comma) object[decimal_comma_key] = true;
  return object;
}

// The file's JSON object, once it is known to be a tank this program reads.
Json tank_object(std::string_view contents) {
  Json object;
  try {
    // Both nlohmann errors become TankFileError, so callers catch one type; the byte offset comes
    // from the parse error.
    object = Json::parse(contents);
  } catch (const Json::parse_error& error) {
    throw TankFileError("it is not JSON (error at byte " + std::to_string(error.byte) + ")");
  } catch (const Json::out_of_range&) {
    // JSON writes numbers of any size; one beyond the double's range cannot be read.
    throw TankFileError("it holds a number too large to read");
  }
  // An array, a number or an object without "fillmap" is refused; checking contains first keeps
  // operator[] below from inserting the key.
  if (!object.is_object() || !object.contains(format_key))
    throw TankFileError("it is not a FILLMAP tank");
  const auto format = object[format_key];
  // Compared as JSON numbers: 1.0 is not an integer and fails, as does 0.
  if (!format.is_number_integer() || format < 1)
    throw TankFileError(quoted(format_key) + " must be a format number from 1");
  // format.dump() shows the number as written, so 2 gives "format 2; this one reads format 1".
  if (format > tank_file_format)
    throw TankFileError("it was written by a newer FILLMAP (format " + format.dump() +
                        "; this one reads format " + std::to_string(tank_file_format) + ")");
  return object;
}

// Shape, each parameter's field text, the two units and the ends are read in turn; the first check
// that fails stops reading with its TankFileError.
TankTexts read_tank_texts(const Json& object) {
  TankTexts tank;
  read_shape(object, tank.shape);
  for (const Parameter& p : parameters) read_text(object, p.key, tank.fields[p.field]);
  read_unit(object, size_key, size_units, tank.size);
  read_unit(object, volume_key, volume_units, tank.volume);
  read_text(object, ends_key, tank.ends);
  // Empty ends mean the shape's first choice and are not checked against the forms of ends.
  if (!tank.ends.empty() && !names_ends(tank.ends))
    throw TankFileError(quoted(ends_key) + " must name ends such as stated, din28011, din28013, " +
                        torispherical_word + ":R/d,r/d or " + ellipsoidal_word + ":depth/d");
  return tank;
}

}  // namespace

TankFile read_tank_file(std::string_view contents) {
  const Json object = tank_object(contents);
  // The tank and its fill come from one parse of the contents.
  return {read_tank_texts(object), read_fill(object)};
}

// Never looks at "fill", so a fill of the wrong form does not stop the tank from being read.
TankTexts read_tank(std::string_view contents) { return read_tank_texts(tank_object(contents)); }

std::string tank_file_contents(const TankFile& file) {
  const TankTexts& tank = file.tank;
  Json object;
  // ordered_json keeps this order of assignment, so format comes first, then shape, the
  // parameters, the units, the ends and the fill.
  object[format_key] = tank_file_format;
  object[shape_key] = tank.shape;
  // at() is used because a const map has no operator[]; a field missing from the map throws
  // std::out_of_range.
  for (const Parameter& p : parameters) object[p.key] = tank.fields.at(p.field);
  object[size_key] = tank.size;
  object[volume_key] = tank.volume;
  if (!tank.ends.empty()) object[ends_key] = tank.ends;
  if (file.fill) object[fill_key] = fill_object(*file.fill);
  // Indented by two spaces per level and ended by a newline.
  return object.dump(2) + '\n';
}

// A tank without a fill gives a file with no "fill" key.
std::string tank_file_contents(const TankTexts& tank) { return tank_file_contents({tank, {}}); }

std::string file_message(std::string_view action, std::string_view kind, std::string_view file,
                         std::string_view problem) {
  std::string message = "Cannot " + std::string(action) + " the " + std::string(kind) + " \"" +
                        std::string(file) + "\": " + std::string(problem);
  // Adds a full stop unless the problem already ends in one, so "it is not JSON" ends the sentence
  // as "...: it is not JSON."
  if (message.back() != '.') message += '.';
  return message;
}

}  // namespace fillmap
