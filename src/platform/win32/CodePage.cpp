// The user text through the code pages of the system: the ANSI step by the code page
// conversions of the Win32 API, the OEM step by CharToOemW and back by OemToCharW.
#include "platform/CodePage.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// The text as the ANSI code page holds it, back in wide characters: a character the page
// lacks becomes '?', without the closest-looking letter that Windows would otherwise pick.
std::wstring ThroughAnsiPage(const std::wstring& wide) {
  if (wide.empty()) return wide;
  const int n = int(wide.size());
  std::string ansi(size_t(n) * 2, '\0');
  const int bytes =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), n, ansi.data(), int(ansi.size()), "?", nullptr);
  std::wstring back(size_t(bytes), L'\0');
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), bytes);
  back.resize(size_t(chars));
  return back;
}

}  // namespace

std::string OemToUtf8(const uint8_t* bytes, size_t n) {
  const std::string oem(reinterpret_cast<const char*>(bytes), n);
  std::wstring wide(n + 1, L'\0');
  OemToCharW(oem.c_str(), wide.data());
  wide.resize(n);
  return Utf8FromWide(wide);
}

std::vector<uint8_t> Utf8ToOem(const std::string& utf8) {
  const std::wstring ansi = ThroughAnsiPage(WideFromUtf8(utf8));
  std::string oem(ansi.size() + 1, '\0');
  CharToOemW(ansi.c_str(), oem.data());
  return std::vector<uint8_t>(oem.begin(), oem.begin() + std::ptrdiff_t(ansi.size()));
}

}  // namespace platform
