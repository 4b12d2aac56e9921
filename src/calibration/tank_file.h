#pragma once
// A tank kept in a file (.fillmap): the shape code, every parameter field's text exactly as the
// user typed it, both units and the ends when chosen, as one JSON object. Opening a tank and
// calculating gives the same digits as typing it, since the calculation reads the very same texts.
//
// The texts travel as bytes; reading and writing the file is the front end's task, so that the
// window can write through a save file and fillmap-table through its streams.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/tank_texts.h"

namespace fillmap {

// The format this program writes and the newest it reads.
inline constexpr int tank_file_format = 1;

// What is wrong with a tank file, as the end of a sentence: "it is not JSON".
class TankFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A measured fill kept with its tank: the log's column names and rows, the fit's settings by
// name and the calibration's details by name (the tank's identifier, the operator...), every one
// a text exactly as typed. What they mean is the fill's to say; the file only carries them, so
// that a log opens as it was typed, mistakes included.
struct FillTexts {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::map<std::string, std::string> settings;
  // Whether its numbers may have a decimal comma whatever the user's separator, as those of a log
  // read from CSV separated by ";" may.
  bool decimal_comma = false;
  std::map<std::string, std::string> details;

  bool operator==(const FillTexts&) const = default;
};

// Everything a tank file holds: the tank and, when one was measured, its fill.
struct TankFile {
  TankTexts tank;
  std::optional<FillTexts> fill;

  bool operator==(const TankFile&) const = default;
};

// Reads a tank file's contents. A key that is missing keeps its start value; keys this program
// does not know are passed over. Raises TankFileError for text that is not JSON, not a FILLMAP
// tank, of a newer format, with a value of the wrong type, a shape outside 0 to 5, a unit that
// is not in its list or ends of no form of ends.
TankFile read_tank_file(std::string_view contents);
// The tank alone, for readers that have no use for a fill: its "fill" is passed over unread.
TankTexts read_tank(std::string_view contents);

// The contents of a tank file, keys in a fixed order, ending in a newline. A file without a fill
// is the tank's alone.
std::string tank_file_contents(const TankFile& file);
std::string tank_file_contents(const TankTexts& tank);

// The one sentence about a file that cannot be read or written, naming it:
// `Cannot open the tank file "pump.fillmap": it is not JSON.` for ("open", "tank file", ...).
std::string file_message(std::string_view action, std::string_view kind, std::string_view file,
                         std::string_view problem);

}  // namespace fillmap
