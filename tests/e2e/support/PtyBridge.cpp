#include "PtyBridge.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {

namespace {

constexpr int PollMs = 10;  // how soon the thread notices that it is to stop

void WriteAll(int fd, const uint8_t* bytes, ssize_t n) {
  while (n > 0) {
    const ssize_t written = write(fd, bytes, size_t(n));
    if (written <= 0) return;
    bytes += written;
    n -= written;
  }
}

// Copies what is waiting on one master to the other; false when the master is gone.
bool Copy(int from, int to) {
  uint8_t buffer[512];
  const ssize_t n = read(from, buffer, sizeof buffer);
  if (n <= 0) return false;
  WriteAll(to, buffer, n);
  return true;
}

}  // namespace

PtyBridge::Pair PtyBridge::OpenPair() {
  Pair pair;
  pair.Master = posix_openpt(O_RDWR | O_NOCTTY);
  const char* name =
      pair.Master >= 0 && grantpt(pair.Master) == 0 && unlockpt(pair.Master) == 0 ? ptsname(pair.Master) : nullptr;
  if (name) pair.Slave = open(name, O_RDWR | O_NOCTTY);
  termios raw{};
  if (pair.Slave < 0 || tcgetattr(pair.Slave, &raw) != 0) {
    ClosePair(pair);
    throw std::runtime_error("no pseudo-terminal");
  }
  pair.SlavePath = name;
  // Raw from the start: no echo or line editing before a user sets its own line.
  cfmakeraw(&raw);
  tcsetattr(pair.Slave, TCSANOW, &raw);
  return pair;
}

void PtyBridge::ClosePair(Pair& pair) {
  if (pair.Slave >= 0) close(pair.Slave);
  if (pair.Master >= 0) close(pair.Master);
  pair = {};
}

PtyBridge::PtyBridge() : a_(OpenPair()) {
  try {
    b_ = OpenPair();
  } catch (...) {
    ClosePair(a_);
    throw;
  }
  thread_ = std::thread([this] { Run(); });
}

PtyBridge::~PtyBridge() {
  stop_ = true;
  thread_.join();
  ClosePair(a_);
  ClosePair(b_);
}

void PtyBridge::Run() {
  while (!stop_) {
    pollfd fds[2] = {{a_.Master, POLLIN, 0}, {b_.Master, POLLIN, 0}};
    if (poll(fds, 2, PollMs) <= 0) continue;
    if ((fds[0].revents & POLLIN) && !Copy(a_.Master, b_.Master)) return;
    if ((fds[1].revents & POLLIN) && !Copy(b_.Master, a_.Master)) return;
  }
}

}  // namespace e2e
