// The POSIX serial port over a real pseudo-terminal: the port opens the slave side, the test
// plays the far end on the master side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PortList.h"
#include "platform/posix/PosixSerialPort.h"
#include "tests/doubles/VirtualClock.h"

namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(2);  // the kernel moves pty bytes asynchronously

class PlatformPosixSerial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    char name[256];
    ASSERT_EQ(ttyname_r(slave_, name, sizeof name), 0);
    path_ = name;
    port_ = opener_.Open(path_);
    ASSERT_NE(port_, nullptr);
    ASSERT_TRUE(port_->SetLine({19200, 8, platform::Parity::None, 2}));
  }
  void TearDown() override {
    port_.reset();
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  termios SlaveLine() const {
    termios line{};
    tcgetattr(slave_, &line);
    return line;
  }

  // Waits until the port's input queue holds at least count bytes; returns what it holds.
  int WaitForInput(int count) {
    const auto deadline = steady_clock::now() + kPatience;
    while (port_->BytesWaiting() < count && steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port_->BytesWaiting();
  }

  // Writes until the output queue stays full: the kernel moves pty bytes to the master side
  // asynchronously, so a queue is full only once a few writes in a row take nothing.
  void FillOutputQueue() {
    port_->SetTimeouts({1, 0, 1, 0, 1});
    const Bytes lots(1 << 16, 0x55);
    const auto deadline = steady_clock::now() + kPatience;
    for (int refused = 0; refused < 3 && steady_clock::now() < deadline;) {
      refused = port_->Write(lots.data(), static_cast<int>(lots.size())) == 0 ? refused + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  Bytes ReadMaster(size_t count) {
    Bytes got;
    const auto deadline = steady_clock::now() + kPatience;
    while (got.size() < count && steady_clock::now() < deadline) {
      pollfd input{master_, POLLIN, 0};
      if (poll(&input, 1, 10) <= 0) continue;
      uint8_t buffer[256];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  platform::RealClock clock_;
  platform::PosixPortOpener opener_{clock_};
  std::unique_ptr<platform::SerialPort> port_;
};

// A Linux pseudo-terminal keeps every setting but parity: the kernel always reports 8 data bits
// without parity there (and the C library may then report the request refused), so the parity
// bit can only be seen on a real UART.
TEST_F(PlatformPosixSerial, LineSettingsReachTheTerminal) {
  const struct {
    platform::LineSettings Settings;
    speed_t Speed;
    bool TwoStopBits;
  } cases[] = {
      {{19200, 8, platform::Parity::Even, 1}, B19200, false},  // FT1.2
      {{9600, 8, platform::Parity::None, 2}, B9600, true},     // Modbus RTU
      {{1200, 8, platform::Parity::Even, 1}, B1200, false},
      {{115200, 8, platform::Parity::None, 2}, B115200, true},
  };
  for (const auto& c : cases) {
    port_->SetLine(c.Settings);
    const termios line = SlaveLine();
    EXPECT_EQ(cfgetospeed(&line), c.Speed) << c.Settings.Baud;
    EXPECT_EQ(cfgetispeed(&line), c.Speed);
    EXPECT_EQ((line.c_cflag & CSIZE), tcflag_t{CS8});
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.TwoStopBits);
    EXPECT_EQ(line.c_cflag & (CRTSCTS | HUPCL), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | IGNPAR | ISTRIP | IGNBRK | BRKINT), 0u);
    // With parity, received bytes are checked and bad ones marked.
    const bool even = c.Settings.Parity == platform::Parity::Even;
    EXPECT_EQ(line.c_iflag & (INPCK | PARMRK), even ? tcflag_t{INPCK | PARMRK} : 0u) << c.Settings.Baud;
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
  }
}

TEST_F(PlatformPosixSerial, UnknownBaudRateLeavesTheLineAsItWas) {
  EXPECT_FALSE(port_->SetLine({300, 8, platform::Parity::Even, 1}));
  EXPECT_FALSE(port_->SetLine({9600, 9, platform::Parity::Even, 1}));
  const termios line = SlaveLine();
  EXPECT_EQ(cfgetospeed(&line), speed_t{B19200});
  EXPECT_NE(line.c_cflag & CSTOPB, 0u);
}

TEST_F(PlatformPosixSerial, BytesCrossBothWays) {
  const Bytes request = {0x10, 0x49, 0x01, 0x4A, 0x16, 0x00, 0xFF, 0x0D, 0x0A, 0x11, 0x13};
  EXPECT_EQ(port_->Write(request.data(), static_cast<int>(request.size())), static_cast<int>(request.size()));
  EXPECT_EQ(ReadMaster(request.size()), request);  // raw: no byte translated or swallowed

  EXPECT_EQ(port_->BytesWaiting(), 0);
  uint8_t buffer[16] = {};
  EXPECT_EQ(port_->Read(buffer, sizeof buffer), 0);  // nothing waiting: returns at once

  const Bytes reply = {0xE5, 0x0D, 0x03, 0x1A, 0x7F};
  ASSERT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  ASSERT_EQ(WaitForInput(5), 5);
  EXPECT_EQ(port_->Read(buffer, 3), 3);
  EXPECT_EQ(port_->BytesWaiting(), 2);
  EXPECT_EQ(port_->Read(buffer + 3, sizeof buffer - 3), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 5), reply);
  EXPECT_EQ(port_->BytesWaiting(), 0);
}

// Under PARMRK the terminal doubles every genuine 0xFF; the port hands it over once.
TEST_F(PlatformPosixSerial, ByteFFCrossesACheckedLineOnce) {
  port_->SetLine({19200, 8, platform::Parity::Even, 1});  // a pty may report parity refused
  const Bytes reply = {0x68, 0xFF, 0xFF, 0x00, 0x16};
  ASSERT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  ASSERT_GE(WaitForInput(7), 7) << "the terminal's count holds the doubled bytes";
  uint8_t buffer[16] = {};
  EXPECT_EQ(port_->Read(buffer, port_->BytesWaiting()), 5);
  EXPECT_EQ(Bytes(buffer, buffer + 5), reply);
  EXPECT_FALSE(port_->TakeReceiveError());
}

TEST_F(PlatformPosixSerial, WriteGivesUpAfterItsTimeout) {
  // Nobody reads the master side, so the output queue fills and stays full.
  port_->SetTimeouts({1, 0, 1, 0, 50});
  const Bytes lots(1 << 20, 0x55);
  const auto start = steady_clock::now();
  const int written = port_->Write(lots.data(), static_cast<int>(lots.size()));
  const auto elapsed = steady_clock::now() - start;
  EXPECT_GT(written, 0);
  EXPECT_LT(written, static_cast<int>(lots.size()));
  EXPECT_GE(elapsed, std::chrono::milliseconds(50));
  EXPECT_LT(elapsed, kPatience);
}

// The deadline is kept on the program's clock: on a virtual clock a write into a full output
// queue gives up at the exact virtual moment, without waiting in real time.
TEST_F(PlatformPosixSerial, WriteDeadlineRunsOnTheProgramsClock) {
  const struct {
    platform::Timeouts Timeouts;
    int64_t WaitedUs;  // for a write of ten bytes
  } cases[] = {
      {{1, 0, 1, 0, 50}, 50'000},
      {{1, 1, 1, 1, 0}, 10'000},  // one millisecond a byte
      {{1, 10, 1, 2, 100}, 120'000},
  };
  const Bytes ten(10, 0xAA);
  for (const auto& c : cases) {
    platform::VirtualClock clock;
    platform::PosixPortOpener opener{clock};
    port_.reset();
    port_ = opener.Open(path_);
    ASSERT_NE(port_, nullptr);
    FillOutputQueue();
    port_->SetTimeouts(c.Timeouts);
    const int64_t startUs = clock.NowUs();
    EXPECT_EQ(port_->Write(ten.data(), static_cast<int>(ten.size())), 0);
    EXPECT_EQ(clock.NowUs() - startUs, c.WaitedUs);
    tcflush(master_, TCIFLUSH);
  }
}

TEST_F(PlatformPosixSerial, WriteFailsWhenTheFarEndIsGone) {
  close(master_);
  master_ = -1;
  const uint8_t byte = 0x10;
  EXPECT_EQ(port_->Write(&byte, 1), -1);
  uint8_t buffer[4];
  EXPECT_EQ(port_->Read(buffer, sizeof buffer), 0);
}

// On a pseudo-terminal the lock alone keeps the port to one program: TIOCEXCL would outlive a
// holder killed with SIGKILL while the far end keeps the slave open, and refuse every later
// open to all but root (a test run as root sees it only in the flag).
TEST_F(PlatformPosixSerial, PortIsNotSharedAndAHolderKilledLeavesItFree) {
  int exclusive = -1;
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_EQ(opener_.Open(path_), nullptr);  // refused even to root, by the lock
  EXPECT_EQ(opener_.LastError().Cause, platform::OpenFailure::Busy);

  port_.reset();
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const auto held = opener_.Open(path_);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0) << "nothing of the killed holder is left on the terminal";
  EXPECT_NE(opener_.Open(path_), nullptr);
}

// The far end closing hangs the terminal up, as pulling out a USB adapter does: the port says
// it has gone at the next count or write; a port merely quiet does not.
TEST_F(PlatformPosixSerial, PortWhoseDeviceIsGoneSaysSo) {
  const uint8_t request[] = {0x10, 0x40, 0x01, 0x41, 0x16};
  EXPECT_EQ(port_->BytesWaiting(), 0);
  uint8_t reply[8];
  EXPECT_EQ(port_->Read(reply, sizeof reply), 0);
  EXPECT_EQ(port_->Write(request, sizeof request), int(sizeof request));
  EXPECT_FALSE(port_->Vanished()) << "nothing came and nothing failed";

  close(master_);
  master_ = -1;
  EXPECT_EQ(port_->BytesWaiting(), 0);
  EXPECT_TRUE(port_->Vanished());
  EXPECT_EQ(port_->Write(request, sizeof request), -1);
  EXPECT_TRUE(port_->Vanished());
}

TEST_F(PlatformPosixSerial, WhatIsNoTerminalDoesNotOpen) {
  EXPECT_EQ(opener_.Open("/nonexistent/ttyUSB0"), nullptr);
  EXPECT_EQ(opener_.Open("/dev/null"), nullptr);
  EXPECT_EQ(opener_.Open(""), nullptr);
}

TEST_F(PlatformPosixSerial, RefusedOpenSaysWhy) {
  const struct {
    std::string Path;
    platform::OpenFailure Cause;
  } cases[] = {
      {"/nonexistent/ttyUSB0", platform::OpenFailure::NoSuchPort},
      {"/dev/mv90-no-such-port", platform::OpenFailure::NoSuchPort},
      {"", platform::OpenFailure::NoSuchPort},
      {path_, platform::OpenFailure::Busy},  // held by the fixture's port: refused even to root, by the lock
      {"/dev/null", platform::OpenFailure::NotSerialPort},
      {"/", platform::OpenFailure::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(opener_.Open(c.Path), nullptr) << c.Path;
    EXPECT_EQ(opener_.LastError().Cause, c.Cause) << c.Path;
    EXPECT_NE(opener_.LastError().SystemText, "") << c.Path;
  }
  EXPECT_EQ(opener_.Open("/dev/null"), nullptr);
  EXPECT_EQ(opener_.LastError().SystemText, "not a serial port") << "not the ioctl's own words";
  port_.reset();
  EXPECT_NE(opener_.Open(path_), nullptr);
  EXPECT_EQ(opener_.LastError().Cause, platform::OpenFailure::None) << "a failure is forgotten by the next open";
}

// Root opens any terminal whatever its mode; the end-to-end tests check this as another user.
TEST_F(PlatformPosixSerial, PortThisUserMayNotOpenIsPermissionDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens every terminal";
  port_.reset();
  ASSERT_EQ(chmod(path_.c_str(), 0), 0);
  EXPECT_EQ(opener_.Open(path_), nullptr);
  EXPECT_EQ(opener_.LastError().Cause, platform::OpenFailure::PermissionDenied);
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
}

}  // namespace

namespace {

TEST_F(PlatformPosixSerial, PortListedByItsNameUnderDevOpens) {
  port_.reset();
  ASSERT_EQ(path_.rfind("/dev/", 0), 0u);
  port_ = opener_.Open(platform::PortItemName(path_));
  EXPECT_NE(port_, nullptr) << platform::PortItemName(path_);
}

TEST_F(PlatformPosixSerial, ReopenedPortStartsWithAnEmptyInputQueue) {
  const Bytes stale{0xE5};
  ASSERT_EQ(write(master_, stale.data(), stale.size()), 1);
  ASSERT_EQ(WaitForInput(1), 1);
  port_.reset();
  port_ = opener_.Open(path_);
  ASSERT_NE(port_, nullptr);
  EXPECT_EQ(port_->BytesWaiting(), 0) << "a reply that came before the port was opened is no reply";
}

}  // namespace
