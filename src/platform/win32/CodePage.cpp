// The user text through the code pages of the system: to and from the ANSI code page by the
// Win32 code page conversions, between the ANSI and the OEM page by CharToOemW and OemToCharW.
#include "platform/CodePage.h"

#include <windows.h>

#include "platform/Utf8.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr char kSubstitute = '?';

// The text with each character as the ANSI code page holds it, back in wide characters: a
// character the page lacks becomes '?', not the closest-looking letter that Windows would
// otherwise pick, and a character beyond the basic plane one '?', not one per surrogate.
std::wstring ThroughAnsiPage(const std::string& utf8) {
  std::wstring wide;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = NextUtf8(utf8, pos);
    wide += c < 0x10000 ? wchar_t(c) : wchar_t(kSubstitute);
  }
  if (wide.empty()) return wide;
  std::string ansi(wide.size() * 2, '\0');
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), ansi.data(),
                                        int(ansi.size()), &kSubstitute, nullptr);
  std::wstring back(size_t(bytes), L'\0');
  back.resize(size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), bytes)));
  return back;
}

// The characters that OEM bytes stand for, control characters as themselves (OemToCharW
// shows those as the glyphs of a DOS screen instead).
std::wstring OemCharacters(const std::string& oem) {
  std::wstring wide(oem.size(), L'\0');
  MultiByteToWideChar(CP_OEMCP, 0, oem.data(), int(oem.size()), wide.data(), int(wide.size()));
  return wide;
}

}  // namespace

std::string OemToUtf8(const uint8_t* bytes, size_t n) {
  std::wstring wide(n + 1, L'\0');
  OemToCharW(std::string(reinterpret_cast<const char*>(bytes), n).c_str(), wide.data());
  wide.resize(n);
  return Utf8FromWide(wide);
}

std::vector<uint8_t> Utf8ToOem(const std::string& utf8) {
  const std::wstring ansi = ThroughAnsiPage(utf8);
  std::string oem(ansi.size() + 1, '\0');
  CharToOemW(ansi.c_str(), oem.data());
  oem.resize(ansi.size());
  // CharToOemW puts the closest-looking character where the OEM page lacks one (« as <):
  // what does not come back as itself is a character the page lacks.
  const std::wstring back = OemCharacters(oem);
  for (size_t i = 0; i < oem.size(); ++i) {
    if (back[i] != ansi[i]) oem[i] = kSubstitute;
  }
  return std::vector<uint8_t>(oem.begin(), oem.end());
}

}  // namespace platform
