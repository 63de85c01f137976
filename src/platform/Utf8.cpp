/*
 * Converts text between UTF-8, code points and UTF-16. Both string conversions go one character at
 * a time through NextUtf8 or AppendUtf8, so malformed input turns into replacement characters and
 * never stops a conversion. NextUtf8 and CompleteUtf8Length share SequenceLength, which judges a
 * sequence by its lead byte alone; the remaining checks are in NextUtf8.
 */
#include "platform/Utf8.h"

namespace platform {
namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of a sequence from its lead byte; 0 for a byte that cannot lead one.
size_t SequenceLength(uint8_t lead) {
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

// Reads s[pos] unchecked, so pos must be below s.size(). It always moves pos forward, which is
// what ends the callers' loops.
char32_t NextUtf8(std::string_view s, size_t& pos) {
  const auto lead = static_cast<uint8_t>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  const size_t length = SequenceLength(lead);
  if (length == 0 || pos + length > s.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
  // AC, c goes from 0x2 to 0x82 to 0x20AC.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(s[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacementCharacter;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length; C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t CompleteUtf8Length(std::string_view s) {
  // A character is at most 4 bytes: look back past at most 3 continuation bytes for its lead.
  size_t start = s.size();
  while (start > 0 && s.size() - start < 3 && (static_cast<uint8_t>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return s.size();
  const size_t length = SequenceLength(static_cast<uint8_t>(s[start - 1]));
  // Compares the length the lead byte promises with the bytes present from it on. For 61 E2 82,
  // start is 2 and 3 > 2, so the result is 1. A byte that cannot lead gives length 0, so malformed
  // text is kept whole rather than held back.
  return length > s.size() - start + 1 ? start - 1 : s.size();
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = NextUtf8(utf8, pos);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction, giving the pair D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char32_t c = utf16[i];
    if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // The increment consumes the low surrogate, so the loop does not meet it again as an
      // unpaired one.
      AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00));
    } else {
      AppendUtf8(out, IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacementCharacter : c);
    }
  }
  return out;
}

}  // namespace platform
