// UTF-8 and UTF-16 conversions for the model's texts, which are UTF-8 throughout.
#pragma once

#include <string>

namespace ui {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace ui
