// The size of an open file as the file system reports it, asked of the open file itself, so
// no path is looked up; and cutting it back to a size.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

// The size in bytes of the file open as file, or -1 when it cannot be told.
int64_t OpenFileSize(std::FILE* file);
// Cuts the open file (written out, unbuffered) back to size bytes; false on an error.
bool CutOpenFile(std::FILE* file, int64_t size);

}  // namespace platform
