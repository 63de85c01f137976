/*
 * Checks how the serial port is set up: the timings derived from the baud rate, the line settings
 * each protocol gets, and what opening and closing do in each state. The settings are taken from
 * the window when a closed port opens, and opening an open port leaves them alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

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
  // Caught by hand because the text is compared too, not just the type.
  try {
    link.OpenPort();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Ошибка подключения к СОМ-порту");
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
