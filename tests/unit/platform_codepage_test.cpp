/*
 * Checks text conversion between UTF-8 and the OEM code page 866. Reading OEM bytes is a direct
 * mapping, while writing passes through 1251 first, so a character survives only if both pages
 * have it. Whatever is lost becomes a question mark, and the conversion still goes on to the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace {

struct OemCase {
  std::vector<uint8_t> Oem;
  std::string Utf8;
};

TEST(PlatformCodePage, OemBytesBecomeTheirCharacters) {
  const OemCase cases[] = {
      {{0x80, 0x9F}, "АЯ"},        {{0xA0, 0xAF, 0xE0, 0xEF}, "апря"},
      {{0xF0, 0xF1, 0xFC}, "Ёё№"}, {{0xB0, 0xC4, 0xDB}, "░─█"},
      {{0xF8, 0xFF}, "°\u00A0"},   {{'1', ' ', 'A', '~'}, "1 A~"},
      {{0x20, 0x20, 0x20}, "   "}, {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::OemToUtf8(c.Oem.data(), c.Oem.size()), c.Utf8);
  }
}

TEST(PlatformCodePage, TextGoesThroughTheAnsiPageToTheOemPage) {
  // The number of substitutes matters: a well-formed character outside the pages costs one '?',
  // even at four UTF-8 bytes, while the overlong and surrogate sequences cost one per byte.
  const struct {
    const char* Why;
    std::string Utf8;
    std::vector<uint8_t> Oem;
  } cases[] = {
      {"Cyrillic capital A and digit one", "А1", {0x80, 0x31}},
      {"a word", "Привет", {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2}},
      {"letters outside the alphabet's run", "Ёё", {0xF0, 0xF1}},
      {"signs both pages have", "№°·\u00A0", {0xFC, 0xF8, 0xFA, 0xFF}},
      {"in 1251 but not in 866", "€Ґ«", {'?', '?', '?'}},
      {"in 866 but not in 1251: lost on the ANSI step", "░√", {'?', '?'}},
      {"in neither page", "中", {'?'}},
      {"beyond the basic plane: one substitute", "\xF0\x9F\x98\x80", {'?'}},
      {"no character at 1251's empty byte", "\u0098", {'?'}},
      {"a byte that is not UTF-8", "a\xFF", {'a', '?'}},
      {"a cut sequence", "a\xD0", {'a', '?'}},
      {"an overlong slash", "\xC0\xAF", {'?', '?'}},
      {"an encoded surrogate", "\xED\xA0\x80", {'?', '?', '?'}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Utf8ToOem(c.Utf8), c.Oem) << c.Why;
  }
}

TEST(PlatformCodePage, CyrillicAlphabetRoundTrips) {
  std::string alphabet;
  // These code points, U+0410 to U+044F, all take two UTF-8 bytes: U+0410 becomes D0 90. Ё and ё
  // lie outside this run.
  for (char32_t c = U'А'; c <= U'я'; ++c) {
    alphabet += static_cast<char>(0xC0 | (c >> 6));
    alphabet += static_cast<char>(0x80 | (c & 0x3F));
  }
  const std::vector<uint8_t> oem = platform::Utf8ToOem(alphabet);
  // One byte per letter: 32 capitals, then 16 small letters, put р at index 48.
  ASSERT_EQ(oem.size(), 64u);
  EXPECT_EQ(oem[0], 0x80);
  EXPECT_EQ(oem[48], 0xE0);  // р starts the second run of lower-case letters
  EXPECT_EQ(platform::OemToUtf8(oem.data(), oem.size()), alphabet);
}

}  // namespace
