// The user text travels in the OEM code page of the PC, and the operator types it in the
// ANSI code page's characters. Windows converts with its own calls and its own code pages;
// Linux, which has none, with the pages of a Russian-language Windows system (OEM 866, ANSI
// 1251) from the tables of CodePageTables.h, so both turn the same bytes into the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// OEM bytes to UTF-8. The caller has already cut the text at its first zero byte.
std::string OemToUtf8(const uint8_t* bytes, size_t n);

// UTF-8 to OEM bytes, first to the ANSI code page, where a character it lacks becomes '?',
// then from the ANSI to the OEM code page, where a character it lacks becomes '?'. A byte
// sequence that is not UTF-8 becomes one '?' per bad byte.
std::vector<uint8_t> Utf8ToOem(const std::string& utf8);

}  // namespace platform
