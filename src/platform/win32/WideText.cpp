/*
 * Converts by way of char16_t strings, copied unit for unit: a character beyond the basic plane
 * stays two units, a surrogate pair.
 */
#include "platform/win32/WideText.h"

#include "platform/Utf8.h"

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Win32 API's wide text is UTF-16");

std::wstring WideFromUtf8(std::string_view utf8) {
  const std::u16string utf16 = Utf16FromUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Utf8FromWide(std::wstring_view wide) { return Utf8FromUtf16(std::u16string(wide.begin(), wide.end())); }

}  // namespace platform
