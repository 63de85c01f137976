#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// What a path that is no regular file names, for the user.
std::string NotRegular(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "something";
  return std::string(kind) + ", not a regular file";
}

OutputFile Refused(int fd, const std::string& error) {
  if (fd >= 0) close(fd);
  return {nullptr, false, error};
}

}  // namespace

OutputFile OpenOutputFile(const std::string& path, OutputMode mode, Dash dash) {
  if (dash == Dash::StandardOutput && path == "-") return {stdout, true, ""};
  // What is there is looked at before it is opened, so that no device sees an open; the open
  // itself never waits (a FIFO with nobody reading), and what it opened is looked at again.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return Refused(-1, NotRegular(status.st_mode));
  const int append = mode == OutputMode::Append ? O_APPEND : 0;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | append, 0666);
  if (fd < 0) return Refused(fd, std::strerror(errno));
  if (fstat(fd, &status) != 0) return Refused(fd, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return Refused(fd, NotRegular(status.st_mode));
  if (mode == OutputMode::Replace && ftruncate(fd, 0) != 0) return Refused(fd, std::strerror(errno));
  std::FILE* file = fdopen(fd, mode == OutputMode::Append ? "ab" : "wb");
  if (!file) return Refused(fd, std::strerror(errno));
  return {file, false, ""};
}

}  // namespace platform
