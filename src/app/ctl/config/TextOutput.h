// Where config read and site read write their file: standard output for "-", else the
// file, created or replaced. A path that exists and is not a regular file (a FIFO, a
// device, a folder) is refused before anything is sent.
#pragma once

#include <string>

namespace app {

// Throws std::invalid_argument naming what for a path that is not a regular file.
void CheckOutputPath(const std::string& what, const std::string& path);
// False, said on standard error, when the file could not be written whole.
bool WriteOutput(const std::string& what, const std::string& path, const std::string& text);

}  // namespace app
