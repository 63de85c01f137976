#include <gtest/gtest.h>

#include <string>

#include "platform/Utf8.h"

namespace {

TEST(PlatformUtf8, Utf16HoldsEveryCharacterAndOneReplacementPerBadByte) {
  const struct {
    const char* Why;
    std::string Utf8;
    std::u16string Utf16;
  } cases[] = {
      {"ASCII", "COM12", u"COM12"},
      {"Cyrillic", "Ошибка СОМ", u"Ошибка СОМ"},
      {"three bytes", "░№", u"░№"},
      {"beyond the basic plane: a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a byte that is not UTF-8", "a\xFF", u"a\uFFFD"},
      {"a cut sequence", "a\xD0", u"a\uFFFD"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Utf16FromUtf8(c.Utf8), c.Utf16) << c.Why;
  }
}

TEST(PlatformUtf8, Utf16BackToUtf8) {
  EXPECT_EQ(platform::Utf8FromUtf16(u"Привет, COM2 \U0001F600"), "Привет, COM2 \xF0\x9F\x98\x80");
  EXPECT_EQ(platform::Utf8FromUtf16(std::u16string{u'a', char16_t(0xD83D)}), "a\uFFFD") << "high surrogate alone";
  EXPECT_EQ(platform::Utf8FromUtf16(std::u16string{char16_t(0xDE00), u'b'}), "\uFFFDb") << "low surrogate alone";
}

// Text written out in pieces keeps back the start of a character that the piece's end cuts.
TEST(PlatformUtf8, CompleteLengthLeavesOutACharacterCutAtTheEnd) {
  const struct {
    std::string Text;
    size_t Complete;
  } cases[] = {
      {"", 0},
      {"ab\n", 3},
      {"Я", 2},
      {"a\xD0", 1},             // the first byte of Я
      {"\xE2\x94", 0},          // two bytes of ─
      {"x\xE2\x94\x80", 4},     // ─ whole
      {"\xF0\x9F\x98", 0},      // three bytes of four
      {"\xF0\x9F\x98\x80", 4},  // all four
      {"a\x80", 2},             // a stray continuation byte cuts nothing
      {"\x80\x80\x80\x80", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::CompleteUtf8Length(c.Text), c.Complete) << c.Text.size() << " bytes";
  }
}

}  // namespace
