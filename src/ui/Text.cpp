/*
 * Converts texts and positions between UTF-8 and UTF-16. The position functions step through whole
 * sequences by their lead bytes, without converting the text.
 */
#include "ui/Text.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace ui {

std::u16string Utf8ToUtf16(const std::string& text) { return platform::Utf16FromUtf8(text); }

std::string Utf16ToUtf8(const std::u16string& text) { return platform::Utf8FromUtf16(text); }

namespace {

// The bytes of the UTF-8 sequence that starts with lead, and its UTF-16 length.
int SequenceBytes(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }
// A four-byte sequence becomes a surrogate pair, hence two units.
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
  // A sequence cut short at the end would carry i past the text.
  return int(std::min(i, text.size()));
}

int Utf16Index(const std::string& text, int byteOffset) {
  int units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    i += size_t(SequenceBytes(lead));
    // Offset 1 inside a two-byte first character stops here with index 0.
    if (int(i) > byteOffset) break;
    units += SequenceUnits(lead);
  }
  return units;
}

}  // namespace ui
