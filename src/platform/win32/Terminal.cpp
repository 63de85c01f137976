#include "platform/Terminal.h"

#include <windows.h>

namespace platform {

// A console handle has a console mode; a file, a pipe or the null device has none.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace platform
