/*
 * Turns the model's fonts into GDI fonts and measures their line height. Handles are cached by
 * face, height and character set, so equal fonts share one.
 */
#include "ui/win32/Fonts.h"

#include <map>
#include <tuple>

#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

using FontKey = std::tuple<std::string, int, Charset>;

HFONT MakeFont(const Font& font) {
  LOGFONTW logFont{};
  logFont.lfHeight = -font.Height;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = BYTE(font.CharSet == Charset::Russian ? RUSSIAN_CHARSET : DEFAULT_CHARSET);
  logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logFont.lfQuality = DEFAULT_QUALITY;
  logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Cuts a longer face name to 31 characters plus the terminating null.
  lstrcpynW(logFont.lfFaceName, Widen(font.Name).c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&logFont);
}

}  // namespace

// The cache keeps the handle, so callers must not delete it: later requests for an equal font get
// the same one.
HFONT FontHandle(const Font& font) {
  static std::map<FontKey, HFONT> fonts;
  const FontKey key{font.Name, font.Height, font.CharSet};
  auto found = fonts.find(key);
  if (found == fonts.end()) found = fonts.emplace(key, MakeFont(font)).first;
  return found->second;
}

int LineHeight(const Font& font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return int(metrics.tmHeight);
}

}  // namespace ui::win32
