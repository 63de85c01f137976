#include "platform/ExclusiveFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

CreatedFile Refused(HANDLE handle, const std::string& error, FileRefusal refusal = FileRefusal::Other) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return {nullptr, error, refusal};
}

FileRefusal RefusalOf(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ? FileRefusal::Denied : FileRefusal::Other;
}

// The lock is on one byte far beyond any end the file reaches, so it keeps a second program
// that asks for it out, as POSIX flock() does, and no write of the file meets it.
bool LockFarByte(HANDLE handle) {
  OVERLAPPED at{};
  at.OffsetHigh = 0x7FFFFFFF;
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

}  // namespace

CreatedFile CreateExclusiveFile(const std::string& path) {
  // Others may open it meanwhile, as on POSIX. A reparse point (a symbolic link) is opened as
  // itself, not followed, and then refused.
  const std::wstring name = WideFromUtf8(path);
  const HANDLE handle =
      CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return Refused(handle, "not a regular file");
    return Refused(handle, SystemError(error), RefusalOf(error));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return Refused(handle, SystemError(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Refused(handle, "a symbolic link, not followed");
  if (GetFileType(handle) != FILE_TYPE_DISK) return Refused(handle, "not a regular file");
  // Emptied only once the lock is ours.
  if (!LockFarByte(handle))
    return Refused(handle, "held by another program writing its trace here", FileRefusal::HeldByAnother);
  if (!SetEndOfFile(handle)) return Refused(handle, SystemError(GetLastError()));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) return Refused(handle, "cannot open");
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) {
    _close(fd);
    return {nullptr, "cannot open"};
  }
  std::setvbuf(file, nullptr, _IONBF, 0);
  return {file, ""};
}

bool EmptyOpenFile(std::FILE* file) {
  return std::fflush(file) == 0 && _chsize_s(_fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

}  // namespace platform
