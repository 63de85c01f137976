// The code pages of a Russian-language Windows system (OEM 866, ANSI 1251) from tables of our
// own, for a system that has no such code pages: Linux converts the user text with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Code page 866 bytes to UTF-8; every byte has a character.
std::string Cp866ToUtf8(const uint8_t* bytes, size_t n);

// UTF-8 to code page 866 the way Windows' ANSI-then-OEM path does it: first to code page
// 1251, where a character it lacks becomes '?', then from 1251 to 866, where a character
// 866 lacks becomes '?'. A byte sequence that is not UTF-8 becomes one '?' per bad byte.
std::vector<uint8_t> Utf8ToCp866ViaCp1251(const std::string& utf8);

}  // namespace platform
