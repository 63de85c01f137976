#include <gtest/gtest.h>

#include <stdexcept>

#include "link/PortErrorText.h"
#include "support/LinkFixture.h"

namespace {

using testing_support::LinkFixture;

TEST(PortTiming, RoundsHalvesToEvenForEveryBaudRate) {
  struct Case {
    int Baud, Multiplier, Interval;
  };
  // From 38400 up the multiplier rounds to 0, and the two fastest rates share an interval of 6 ms.
  const Case cases[] = {{1200, 10, 68}, {2400, 5, 36}, {4800, 2, 21}, {9600, 1, 13},
                        {19200, 1, 9},  {38400, 0, 7}, {57600, 0, 6}, {115200, 0, 6}};
  for (const Case& c : cases) {
    const serial::PortTiming t = serial::TimingForBaud(c.Baud);
    EXPECT_EQ(t.TotalMultiplierMs, c.Multiplier) << c.Baud;
    EXPECT_EQ(t.Timer1IntervalMs, c.Interval) << c.Baud;
  }
}

TEST(TransmitPause, SixteenBitTimesPerByteRoundedHalfToEven) {
  EXPECT_EQ(serial::TransmitPauseMs(14, 19200), 12);
  EXPECT_EQ(serial::TransmitPauseMs(8, 9600), 13);
  EXPECT_EQ(serial::TransmitPauseMs(14, 1200), 187);
  // 30 * 16 bits at 38400 baud last exactly 12.5 ms, which goes to the even 12; rounding halves up
  // would give 13.
  EXPECT_EQ(serial::TransmitPauseMs(30, 38400), 12);
}

// The window's box: the connection error, then the cause on a line of its own, in Russian;
// mv90ctl's words for the same cause.
TEST(PortErrorText, EachOpenCauseHasItsLineForTheWindowAndForMv90ctl) {
  using platform::OpenFailure;
  const struct {
    platform::OpenError Error;
    std::string Window;
    std::string Ctl;
  } cases[] = {
      {{OpenFailure::NoSuchPort, "No such file or directory"}, "Нет такого порта.", "no such port"},
      {{OpenFailure::PermissionDenied, "Permission denied"}, "группу dialout", "permission denied"},
      {{OpenFailure::Busy, "Device or resource busy"}, "Порт занят другой программой.", "busy: held by another"},
      {{OpenFailure::BusyOrNotPermitted, "Отказано в доступе."},
       "Порт занят другой программой, или нет прав",
       "busy or not permitted"},
      {{OpenFailure::NotSerialPort, "not a serial port"}, "Это не последовательный порт.", "not a serial port"},
      {{OpenFailure::Other, "Сбой устройства."}, "Системная ошибка: Сбой устройства.", "cannot be opened: Сбой"},
      {{OpenFailure::Other, "Input/output error"}, "Системная ошибка: Input/output error.", "cannot be opened"},
  };
  for (const auto& c : cases) {
    const std::string message = serial::OpenErrorMessage(c.Error);
    const std::string first = "Ошибка подключения к СОМ-порту.\r\n";
    ASSERT_EQ(message.rfind(first, 0), 0u) << message;
    const std::string cause = message.substr(first.size());
    EXPECT_NE(cause.find(c.Window), std::string::npos) << cause;
    EXPECT_EQ(cause.find('\n'), std::string::npos) << cause;
    EXPECT_EQ(cause.back(), '.') << cause;
    EXPECT_NE(serial::OpenErrorText(c.Error).Ctl.find(c.Ctl), std::string::npos) << serial::OpenErrorText(c.Error).Ctl;
  }
}

using OpenPort = LinkFixture;

TEST_F(OpenPort, SetsLineTimeoutsAndTimerPerProtocol) {
  window.Baud = 4800;
  link.OpenPort();
  EXPECT_TRUE(state.PortOpen);
  EXPECT_EQ(line.Settings(), (platform::LineSettings{4800, 8, platform::Parity::Even, 1}));
  EXPECT_EQ(line.CurrentTimeouts(), (platform::Timeouts{1, 2, 1, 2, 100}));
  EXPECT_EQ(timer.Interval(), 21);
  // Without this close the second open would keep the settings of the first.
  link.ClosePort();

  window.Ft12 = false;
  window.Baud = 1200;
  link.OpenPort();
  EXPECT_EQ(line.Settings(), (platform::LineSettings{1200, 8, platform::Parity::None, 2}));
  EXPECT_EQ(timer.Interval(), 68);
}

TEST_F(OpenPort, SecondOpenKeepsThePortAndItsSettings) {
  link.OpenPort();
  window.Ft12 = false;
  EXPECT_TRUE(link.OpenPort());
  EXPECT_EQ(line.Settings().Parity, platform::Parity::Even);
}

TEST_F(OpenPort, PortThatCannotBeOpenedRaisesTheConnectionError) {
  line.FailOpen = true;
  try {
    link.OpenPort();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Ошибка подключения к СОМ-порту.\r\nСистемная ошибка: the simulated line refuses to open.");
  }
  EXPECT_FALSE(state.PortOpen);
}

TEST_F(OpenPort, NoSelectedPortFailsFirstEvenWhenOpen) {
  link.OpenPort();
  // The missing selection is noticed before the port is found to be open already, so the call
  // throws and the open port stays as it was.
  window.Port.reset();
  EXPECT_THROW(link.OpenPort(), std::out_of_range);
  EXPECT_TRUE(state.PortOpen);
}

TEST_F(OpenPort, ClosePortPressesStopOnlyWhenOpen) {
  link.ClosePort();
  EXPECT_EQ(window.PortsClosed, 0) << "closing a closed port touches nothing";
  link.OpenPort();
  link.ClosePort();
  EXPECT_EQ(window.PortsClosed, 1);
  EXPECT_FALSE(line.Opened());
}

}  // namespace
