// What the program learns from the Windows system it runs on: its COM ports and, on a
// Russian-language system, the decimal comma.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/DecimalSeparator.h"
#include "platform/SystemPorts.h"

namespace {

TEST(PlatformWin32System, PortListHoldsComPortsWithoutTheSpoolersColon) {
  const platform::PortChoice choice = platform::ListSystemPorts();
  for (const std::string& item : choice.Items) {
    EXPECT_EQ(item.rfind("COM", 0), 0u) << item;
    EXPECT_EQ(item.find(':'), std::string::npos) << item;
  }
  EXPECT_EQ(choice.Selected, choice.Items.size() >= 2 ? 1 : -1);
}

TEST(PlatformWin32System, PortThatDoesNotExistDoesNotOpen) {
  platform::VirtualClock clock;
  const auto opener = platform::MakeSystemPortOpener(clock);
  EXPECT_EQ(opener->Open("COM255"), nullptr);
  EXPECT_EQ(opener->Open(""), nullptr);
}

TEST(PlatformWin32System, RussianRegionalSettingsShowTheDecimalComma) {
  if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) != LANG_RUSSIAN) GTEST_SKIP() << "not a Russian locale";
  EXPECT_EQ(platform::DecimalSeparator(), ',');
}

}  // namespace
