// The user text travels in the OEM code page of a Russian-language Windows system. These
// conversions use the code pages such a system has (OEM 866, ANSI 1251) from tables of our
// own, so both builds turn the same bytes into the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Code page 866 bytes to UTF-8; every byte has a character. The caller has already cut the
// text at its first zero byte.
std::string OemToUtf8(const uint8_t* bytes, size_t n);

// UTF-8 to code page 866 the way Windows' ANSI-then-OEM path does it: first to code page
// 1251, where a character it lacks becomes '?', then from 1251 to 866, where a character
// 866 lacks becomes '?'. A byte sequence that is not UTF-8 becomes one '?' per bad byte.
std::vector<uint8_t> Utf8ToOem(const std::string& utf8);

}  // namespace platform
