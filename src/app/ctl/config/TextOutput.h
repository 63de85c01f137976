// Where config read and site read write their file: standard output for "-", else the
// file, created or replaced (its path checked before anything is sent: CheckOutputPath).
#pragma once

#include <string>

namespace app {

// False, said on standard error, when the file could not be written whole.
bool WriteOutput(const std::string& what, const std::string& path, const std::string& text);

}  // namespace app
