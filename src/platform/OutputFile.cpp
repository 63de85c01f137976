#include "platform/OutputFile.h"

namespace platform {

bool CloseOutputFile(OutputFile& file) {
  if (!file.File) return true;
  const bool written = file.Standard ? std::fflush(file.File) == 0 : std::fclose(file.File) == 0;
  file.File = nullptr;
  return written;
}

}  // namespace platform
