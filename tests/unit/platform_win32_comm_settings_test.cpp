// The DCB and COMMTIMEOUTS the Win32 port hands to the serial driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/CommSettings.h"

namespace {

// True when every byte of the structure is zero.
template <typename T>
bool AllZero(const T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
}

TEST(PlatformWin32CommSettings, DcbHoldsTheLineSettingsAndNothingElse) {
  const struct {
    platform::LineSettings Settings;
    BYTE Parity;
    BYTE StopBits;
    DWORD ChecksParity;
  } cases[] = {
      {{19200, 8, platform::Parity::Even, 1}, EVENPARITY, ONESTOPBIT, TRUE},  // FT1.2
      {{9600, 8, platform::Parity::None, 2}, NOPARITY, TWOSTOPBITS, FALSE},   // Modbus RTU
      {{1200, 8, platform::Parity::Even, 1}, EVENPARITY, ONESTOPBIT, TRUE},
      {{115200, 8, platform::Parity::None, 2}, NOPARITY, TWOSTOPBITS, FALSE},
  };
  for (const auto& c : cases) {
    DCB dcb = platform::DcbFor(c.Settings);
    EXPECT_EQ(dcb.DCBlength, 28u);
    EXPECT_EQ(dcb.BaudRate, DWORD(c.Settings.Baud));
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, c.Parity) << c.Settings.Baud;
    EXPECT_EQ(dcb.StopBits, c.StopBits) << c.Settings.Baud;
    EXPECT_EQ(dcb.fParity, c.ChecksParity) << c.Settings.Baud;
    // The other flags (flow control, DTR and RTS control, error character), limits and
    // characters all 0.
    dcb.fParity = 0;
    dcb.DCBlength = 0;
    dcb.BaudRate = 0;
    dcb.ByteSize = 0;
    dcb.Parity = 0;
    dcb.StopBits = 0;
    EXPECT_TRUE(AllZero(dcb)) << c.Settings.Baud;
  }
}

TEST(PlatformWin32CommSettings, TimeoutsGoFieldForField) {
  const COMMTIMEOUTS t = platform::CommTimeoutsFor({1, 10, 1, 2, 100});
  EXPECT_EQ(t.ReadIntervalTimeout, 1u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 10u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 1u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 2u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 100u);
}

}  // namespace
