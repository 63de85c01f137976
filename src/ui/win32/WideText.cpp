/*
 * Converts text through std::u16string, whose units copy one for one because wchar_t has 16 bits
 * on Windows.
 */
#include "ui/win32/WideText.h"

#include "platform/Utf8.h"

namespace ui::win32 {

std::wstring Widen(const std::string& text) {
  const std::u16string utf16 = platform::Utf16FromUtf8(text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(const std::wstring& text) {
  return platform::Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

std::string WindowText(HWND window) {
  // The extra unit holds the terminating null that GetWindowTextW writes; resizing to the returned
  // length drops it.
  std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return Narrow(text);
}

void ShowText(HWND window, const std::string& text) {
  if (WindowText(window) != text) SetWindowTextW(window, Widen(text).c_str());
}

}  // namespace ui::win32
