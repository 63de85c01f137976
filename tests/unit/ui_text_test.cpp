/*
 * Checks the UTF-16 to UTF-8 conversion against a table of cases: ordinary text and surrogate
 * pairs keep their characters, while a surrogate without its partner becomes U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/Text.h"

namespace {

TEST(UiText, Utf16ToUtf8KeepsEveryCharacterAndReplacesOnlyALoneSurrogate) {
  struct Case {
    const char* Name;
    std::u16string Utf16;
    std::string Utf8;
  };
  // In the last case the first D83D has no partner and is replaced, while the second joins DE00 to
  // give U+1F600.
  const Case cases[] = {
      {"ASCII and Cyrillic", u"Щит 3", "Щит 3"},
      {"a pair", u"a\U0001F600b", "a\U0001F600b"},
      {"a high surrogate before a letter", {u'\xD83D', u'A'}, "\uFFFDA"},
      {"a high surrogate at the end", {u'x', u'\xD83D'}, "x\uFFFD"},
      {"a low surrogate alone", {u'\xDE00', u'Ж'}, "\uFFFDЖ"},
      {"two high surrogates, then a low one", {u'\xD83D', u'\xD83D', u'\xDE00'}, "\uFFFD\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::Utf16ToUtf8(c.Utf16), c.Utf8) << c.Name;
}

}  // namespace
