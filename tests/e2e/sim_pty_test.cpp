// The built mv90sim on the real clock: its pseudo-terminal answers like an instrument on
// a serial line, and the process ends cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "Processes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What arrives on fd until want bytes have come or two seconds have passed.
Bytes ReadFor(int fd, size_t want) {
  Bytes bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (bytes.size() < want && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

// 19200 baud, 8 data bits, even parity, one stop bit, raw.
void SetFt12Line(int fd) {
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  cfmakeraw(&t);
  cfsetspeed(&t, B19200);
  t.c_cflag |= PARENB | CLOCAL | CREAD;
  t.c_cflag &= ~CSTOPB;
  tcsetattr(fd, TCSANOW, &t);  // a pty refuses the parity bit; like the program, go on
}

TEST(SimPty, AnswersTheIdentificationAndStopsOnSigterm) {
  e2e::SimProcess sim({"--device", "K:1:1:ft12:19200"});
  ASSERT_EQ(sim.Ports().size(), 1u);
  const int fd = open(sim.Ports()[0].c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << sim.Ports()[0];
  SetFt12Line(fd);

  const Bytes identification = {0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16};
  ASSERT_EQ(write(fd, identification.data(), identification.size()), ssize_t(identification.size()));
  EXPECT_EQ(ReadFor(fd, 16),
            (Bytes{0x68, 0x0A, 0x0A, 0x68, 0x08, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x01, 0x4B, 0x9C, 0x16}));
  close(fd);
  EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimPty, RefusesABadOptionWithExitCodeTwo) {
  e2e::TempDir dir;
  const e2e::RunResult result = e2e::Run({MV90SIM_PATH, "--device", "Z:1:1"}, dir.Path());
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Err.find("unknown device type 'Z'"), std::string::npos) << result.Err;
  EXPECT_TRUE(result.Out.empty());
}

}  // namespace
