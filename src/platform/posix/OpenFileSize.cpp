#include "platform/OpenFileSize.h"

#include <sys/stat.h>

namespace platform {

int64_t OpenFileSize(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 ? int64_t(status.st_size) : -1;
}

}  // namespace platform
