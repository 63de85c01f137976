// UTF-8 text as the program keeps it, to and from code points and UTF-16 (the text of the
// Win32 API). A malformed sequence counts one byte at a time, so each bad byte stands for one
// replacement character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one character starting at pos and moves pos past it; a malformed sequence (a stray
// continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF) yields the
// replacement character and consumes a single byte.
char32_t NextUtf8(std::string_view s, size_t& pos);

void AppendUtf8(std::string& out, char32_t c);

// The length of s without a sequence its end cuts short, so that text written out in pieces
// never splits a character.
size_t CompleteUtf8Length(std::string_view s);

// UTF-8 to UTF-16, characters beyond the basic plane as surrogate pairs.
std::u16string Utf16FromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a surrogate without its partner becomes the replacement character.
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace platform
