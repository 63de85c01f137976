// On a Russian-language Windows system (OEM 866, ANSI 1251) the user text goes through the
// system's own conversions and must give exactly the bytes and text of our tables, which the
// Linux build sends and shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/CodePageTables.h"
#include "platform/Utf8.h"

namespace {

class PlatformWin32CodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetOEMCP() != 866 || GetACP() != 1251) {
      GTEST_SKIP() << "not a Russian-language system: OEM " << GetOEMCP() << ", ANSI " << GetACP();
    }
  }
};

// OemToCharW shows a control byte as the glyph a DOS screen has for it (0x01 as ☺, 0x7F as
// ⌂), where the tables keep the control character; every other byte reads the same.
TEST_F(PlatformWin32CodePage, EveryOemByteReadsAsInTheTablesControlBytesAsGlyphs) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const std::string shown = platform::OemToUtf8(&byte, 1);
    if (b < 0x20 || b == 0x7F) {
      const std::u16string glyph = platform::Utf16FromUtf8(shown);
      ASSERT_EQ(glyph.size(), 1u) << "byte " << b;
      EXPECT_GE(glyph[0], 0x80) << "byte " << b;
    } else {
      EXPECT_EQ(shown, platform::Cp866ToUtf8(&byte, 1)) << "byte " << b;
    }
  }
  const uint8_t face = 0x01;
  EXPECT_EQ(platform::OemToUtf8(&face, 1), "☺");
}

TEST_F(PlatformWin32CodePage, EveryCharacterGoesOutAsTheTablesSendIt) {
  std::string text;
  std::vector<char32_t> characters;
  for (char32_t c = 1; c <= 0x10FFFF; c = c == 0xFFFF ? 0x10000 : c == 0x10000 ? 0x1F600 : c + 1) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    characters.push_back(c);
    platform::AppendUtf8(text, c);
    if (c == 0x1F600) break;  // one character beyond the basic plane stands for all of them
  }
  const std::vector<uint8_t> system = platform::Utf8ToOem(text);
  const std::vector<uint8_t> tables = platform::Utf8ToCp866ViaCp1251(text);
  ASSERT_EQ(system.size(), tables.size());
  int mismatches = 0;
  for (size_t i = 0; i < system.size() && mismatches < 10; ++i) {
    if (system[i] == tables[i]) continue;
    ++mismatches;
    ADD_FAILURE() << "U+" << std::hex << uint32_t(characters[i]) << ": the system sends " << int(system[i])
                  << ", the tables " << int(tables[i]);
  }
}

}  // namespace
