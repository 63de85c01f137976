// UTF-8 and UTF-16 conversions for the model's texts, which are UTF-8 throughout.
#pragma once

#include <string>

namespace ui {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
// Positions in a UTF-8 text: the byte offset of a UTF-16 index, and the UTF-16 index of a
// byte offset (one inside a character counts as its start).
int Utf8Offset(const std::string& text, int utf16Index);
int Utf16Index(const std::string& text, int byteOffset);

}  // namespace ui
