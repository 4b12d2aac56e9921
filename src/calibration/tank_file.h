#pragma once
// A tank kept in a file (.fillmap): the shape code, every parameter field's text exactly as the
// user typed it, both units and the ends when chosen, as one JSON object. Opening a tank and
// calculating gives the same digits as typing it, since the calculation reads the very same texts.
//
// The texts travel as bytes; reading and writing the file is the front end's task, so that the
// window can write through a save file and fillmap-table through its streams.

#include <stdexcept>
#include <string>
#include <string_view>

#include "calibration/tank_texts.h"

namespace fillmap {

// The format this program writes and the newest it reads.
inline constexpr int tank_file_format = 1;

// What is wrong with a tank file, as the end of a sentence: "it is not JSON".
class TankFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a tank file's contents. A key that is missing keeps its start value; keys this program
// does not know are passed over. Raises TankFileError for text that is not JSON, not a FILLMAP
// tank, of a newer format, with a value of the wrong type, a shape outside 0 to 5, a unit that
// is not in its list or ends of no form of ends.
TankTexts read_tank(std::string_view contents);

// The contents of a tank file for `tank`, keys in a fixed order, ending in a newline.
std::string tank_file_contents(const TankTexts& tank);

// The one sentence about a file that cannot be read or written, naming it:
// `Cannot open the tank file "pump.fillmap": it is not JSON.` for ("open", "tank file", ...).
std::string file_message(std::string_view action, std::string_view kind, std::string_view file,
                         std::string_view problem);

}  // namespace fillmap
