#include "ui/Text.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace ui {

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t cp = b;
    int extra = 0;
    if (b >= 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& text) { return platform::Utf8FromUtf16(text); }

namespace {

// The bytes of the UTF-8 sequence that starts with lead, and its UTF-16 length.
int SequenceBytes(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }
int SequenceUnits(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

}  // namespace

int Utf8Offset(const std::string& text, int utf16Index) {
  int units = 0;
  size_t i = 0;
  while (i < text.size() && units < utf16Index) {
    const auto lead = static_cast<unsigned char>(text[i]);
    units += SequenceUnits(lead);
    i += size_t(SequenceBytes(lead));
  }
  return int(std::min(i, text.size()));
}

int Utf16Index(const std::string& text, int byteOffset) {
  int units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    i += size_t(SequenceBytes(lead));
    if (int(i) > byteOffset) break;
    units += SequenceUnits(lead);
  }
  return units;
}

}  // namespace ui
