#include "platform/DecimalSeparator.h"

#include <windows.h>

namespace platform {

char DecimalSeparator() {
  wchar_t separator[4] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
  // The length counts the terminating zero: one character, and one the program can show.
  return length == 2 && separator[0] > 0 && separator[0] < 0x80 ? char(separator[0]) : '.';
}

}  // namespace platform
