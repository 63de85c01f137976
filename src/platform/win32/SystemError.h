// The system's own words for a Win32 error code, in UTF-8, without the line end and full stop
// FormatMessage ends them with, so that they stand inside a sentence of the program's.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

std::string SystemError(DWORD error);

}  // namespace platform
