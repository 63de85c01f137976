/*
 * Measures and cuts an open file beneath its C stream, so bytes still in the stream's buffer are
 * not counted.
 */
#include "platform/OpenFileSize.h"

#include <io.h>
#include <windows.h>

namespace platform {

int64_t OpenFileSize(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  LARGE_INTEGER size{};
  // -1 means failure; an empty file gives 0.
  return handle != INVALID_HANDLE_VALUE && GetFileSizeEx(handle, &size) ? int64_t(size.QuadPart) : -1;
}

bool CutOpenFile(std::FILE* file, int64_t size) { return _chsize_s(_fileno(file), size) == 0; }

}  // namespace platform
