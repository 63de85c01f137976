#include "platform/OutputFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

OutputFile Refused(HANDLE handle, const std::string& error) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return {nullptr, false, error};
}

}  // namespace

OutputFile OpenOutputFile(const std::string& path, OutputMode mode, Dash dash) {
  if (dash == Dash::StandardOutput && path == "-") {
    _setmode(_fileno(stdout), _O_BINARY);  // the line ends are the program's own
    return {stdout, true, ""};
  }
  const std::wstring name = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Refused(INVALID_HANDLE_VALUE, "a folder, not a regular file");
  // A pipe or device name (NUL, COM1, \\.\pipe\...) opens at once or fails; it is refused after.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Refused(handle, SystemError(GetLastError()));
  if (GetFileType(handle) != FILE_TYPE_DISK) return Refused(handle, "a device or pipe, not a regular file");
  if (mode == OutputMode::Replace && !SetEndOfFile(handle)) return Refused(handle, SystemError(GetLastError()));
  const int flags = _O_WRONLY | _O_BINARY | (mode == OutputMode::Append ? _O_APPEND : 0);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) return Refused(handle, "cannot open");
  std::FILE* file = _fdopen(fd, mode == OutputMode::Append ? "ab" : "wb");
  if (!file) {
    _close(fd);
    return {nullptr, false, "cannot open"};
  }
  return {file, false, ""};
}

}  // namespace platform
