#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

CreatedFile Refused(int fd, const std::string& error, FileRefusal refusal = FileRefusal::Other) {
  if (fd >= 0) close(fd);
  return {nullptr, error, refusal};
}

FileRefusal RefusalOf(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? FileRefusal::Denied : FileRefusal::Other;
}

// An open that failed: a path that names no regular file is said as such.
std::string OpenError(const std::string& path, int error) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return S_ISLNK(status.st_mode) ? "a symbolic link, not followed" : "not a regular file";
  return std::strerror(error);
}

}  // namespace

CreatedFile CreateExclusiveFile(const std::string& path) {
  // No O_TRUNC: a file that another program holds is emptied only once the lock is ours.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    return Refused(fd, OpenError(path, error), RefusalOf(error));
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) return Refused(fd, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return Refused(fd, "not a regular file");
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      return Refused(fd, "held by another program writing its trace here", FileRefusal::HeldByAnother);
    return Refused(fd, std::strerror(errno));
  }
  if (ftruncate(fd, 0) != 0) return Refused(fd, std::strerror(errno));
  std::FILE* file = fdopen(fd, "wb");
  if (!file) return Refused(fd, std::strerror(errno));
  std::setvbuf(file, nullptr, _IONBF, 0);
  return {file, ""};
}

bool EmptyOpenFile(std::FILE* file) {
  return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

}  // namespace platform
