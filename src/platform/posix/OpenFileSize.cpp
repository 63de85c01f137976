/*
 * Both functions act on the stream's descriptor, so bytes still in its stdio buffer are neither
 * counted nor cut.
 */
#include "platform/OpenFileSize.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int64_t OpenFileSize(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 ? int64_t(status.st_size) : -1;
}

bool CutOpenFile(std::FILE* file, int64_t size) { return ftruncate(fileno(file), off_t(size)) == 0; }

}  // namespace platform
