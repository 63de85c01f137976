// What the program learns from the Windows system it runs on: its COM ports and, on a
// Russian-language system, the decimal comma.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/DecimalSeparator.h"
#include "platform/PortDetails.h"
#include "platform/SystemPorts.h"
#include "platform/win32/Win32SerialPort.h"
#include "tests/doubles/VirtualClock.h"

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
  EXPECT_EQ(opener->LastError().Cause, platform::OpenFailure::NoSuchPort);
  EXPECT_NE(opener->LastError().SystemText, "");
  EXPECT_EQ(opener->Open(""), nullptr);
}

// "Access denied" is what Windows answers for a port that another program holds as well as
// for one this user may not open: the cause names both.
TEST(PlatformWin32System, OpenErrorsMapToTheCauses) {
  const struct {
    DWORD Error;
    platform::OpenFailure Cause;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, platform::OpenFailure::NoSuchPort},
      {ERROR_PATH_NOT_FOUND, platform::OpenFailure::NoSuchPort},
      {ERROR_ACCESS_DENIED, platform::OpenFailure::BusyOrNotPermitted},
      {ERROR_SHARING_VIOLATION, platform::OpenFailure::Busy},
      {ERROR_GEN_FAILURE, platform::OpenFailure::Other},
  };
  for (const auto& c : cases) {
    const platform::OpenError error = platform::OpenErrorFromWin32(c.Error);
    EXPECT_EQ(error.Cause, c.Cause) << c.Error;
    EXPECT_NE(error.SystemText, "") << c.Error;
    EXPECT_EQ(error.SystemText.find('\n'), std::string::npos) << error.SystemText;
  }
}

TEST(PlatformWin32System, PortDetailsAreNotKnownWithoutOpeningThePort) {
  const platform::PortDetails details = platform::DescribeSystemPort("COM1");
  EXPECT_EQ(details.ById, "");
  EXPECT_EQ(details.Driver, "");
  EXPECT_EQ(details.Access, platform::PortAccess::Unknown);
}

TEST(PlatformWin32System, RussianRegionalSettingsShowTheDecimalComma) {
  if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) != LANG_RUSSIAN) GTEST_SKIP() << "not a Russian locale";
  EXPECT_EQ(platform::DecimalSeparator(), ',');
}

}  // namespace
