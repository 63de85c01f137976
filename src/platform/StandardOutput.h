// Whether an open file is the one standard output writes to, so that what a program writes to
// both does not land mixed in one file or pipe.
#pragma once

#include <cstdio>

namespace platform {

// True when file and standard output are the same file, pipe or device.
bool IsStandardOutput(std::FILE* file);

}  // namespace platform
