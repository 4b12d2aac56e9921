#pragma once
// The whole of a file fillmap-table reads: a tank file or a fill log.

#include <string>

namespace fillmap::cli {

// The bytes of `file`. A folder, which opens like a file here and
// reads as nothing, and a failed read throw TankFileError with the system's reason.
std::string file_contents(const std::string& file);

}  // namespace fillmap::cli
