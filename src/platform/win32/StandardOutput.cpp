#include "platform/StandardOutput.h"

#include <io.h>
#include <windows.h>

namespace platform {

bool IsStandardOutput(std::FILE* file) {
  const auto opened = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  if (!GetFileInformationByHandle(opened, &a) || !GetFileInformationByHandle(GetStdHandle(STD_OUTPUT_HANDLE), &b))
    return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace platform
