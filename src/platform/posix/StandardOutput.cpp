#include "platform/StandardOutput.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsStandardOutput(std::FILE* file) {
  struct stat opened {};
  struct stat output {};
  if (fstat(fileno(file), &opened) != 0 || fstat(STDOUT_FILENO, &output) != 0) return false;
  return opened.st_dev == output.st_dev && opened.st_ino == output.st_ino;
}

}  // namespace platform
