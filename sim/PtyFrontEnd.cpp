#include "sim/PtyFrontEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

struct SpeedOf {
  speed_t Code;
  int Baud;
};

constexpr SpeedOf Speeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                              {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

// 0 stands for a speed outside the table; Transmit and ReadAvailable then skip the pacing and
// stamp bytes with no gap between them.
int BaudOf(speed_t code) {
  for (const SpeedOf& s : Speeds)
    if (s.Code == code) return s.Baud;
  return 0;
}

// Reads errno, so it has to be called before any cleanup that could change it; Open closes its
// descriptors only afterwards.
std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The handler does nothing but set this flag. It is never cleared, so once a signal has come a
// further ServeUntilSignal call returns at once.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

std::unique_ptr<PtyFrontEnd> PtyFrontEnd::Open(Line& line, platform::Clock& clock, std::string& error) {
  // O_NONBLOCK is what ends the loop in ReadAvailable once the input is drained, and keeps a full
  // terminal from stalling Service.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0) {
    error = Failure("posix_openpt");
    return nullptr;
  }
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  const int slave = name ? open(name, O_RDWR | O_NOCTTY) : -1;
  termios raw{};
  if (slave < 0 || tcgetattr(slave, &raw) != 0) {
    error = Failure("pseudo-terminal");
    if (slave >= 0) close(slave);
    close(master);
    return nullptr;
  }
  // Raw mode stops the terminal from echoing or translating bytes of the binary frames. 19200 baud
  // holds until the program sets its own speed.
  cfmakeraw(&raw);
  cfsetspeed(&raw, B19200);
  tcsetattr(slave, TCSANOW, &raw);
  auto frontEnd = std::unique_ptr<PtyFrontEnd>(new PtyFrontEnd(line, clock, master, slave, name));
  line.SetTransmitter(frontEnd.get());
  return frontEnd;
}

PtyFrontEnd::PtyFrontEnd(Line& line, platform::Clock& clock, int master, int slave, std::string slavePath)
    : line_(line), clock_(clock), master_(master), slave_(slave), slavePath_(std::move(slavePath)) {}

// The line is still used here, so it must outlive the front end.
PtyFrontEnd::~PtyFrontEnd() {
  line_.SetTransmitter(nullptr);
  close(slave_);
  close(master_);
}

// The pty driver drops the parity flag the program sets, so parity cannot be read back;
// the two framings in use differ in their stop bits too (8E1, 8N2), which it keeps.
platform::LineSettings PtyFrontEnd::CurrentSettings() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) return {0, 8, platform::Parity::None, 1};
  const int stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  const bool even = (t.c_cflag & PARENB) || stopBits == 1;
  return {BaudOf(cfgetospeed(&t)), 8, even ? platform::Parity::Even : platform::Parity::None, stopBits};
}

int64_t PtyFrontEnd::Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) {
  const platform::LineSettings settings = CurrentSettings();
  const int64_t charUs = settings.Baud > 0 ? CharUs(settings.Baud) : 0;
  // A reply queued while another is going out starts after it. Each stamp is the end of its byte:
  // at 19200 baud a byte takes about 573 us, so two bytes started at 1000 are due at about 1573
  // and 2146.
  int64_t at = std::max(startUs, outgoingFreeUs_);
  for (uint8_t b : bytes) {
    at += charUs;
    outgoing_.push_back({at, b, settings});
  }
  outgoingFreeUs_ = at;
  return at;
}

void PtyFrontEnd::ReadAvailable() {
  uint8_t buffer[256];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    const int64_t nowUs = clock_.NowUs();
    const platform::LineSettings settings = CurrentSettings();
    const int64_t charUs = settings.Baud > 0 ? CharUs(settings.Baud) : 0;
    // The bytes of one write follow each other at the baud rate, the first one now.
    for (ssize_t i = 0; i < n; ++i) {
      incomingFreeUs_ = std::max(nowUs, incomingFreeUs_ + charUs);
      incoming_.push_back({incomingFreeUs_, buffer[i], settings});
    }
  }
}

void PtyFrontEnd::Service() {
  const int64_t nowUs = clock_.NowUs();
  while (!incoming_.empty() && incoming_.front().AtUs <= nowUs) {
    const Timed t = incoming_.front();
    incoming_.pop_front();
    if (Echo) Transmit({t.Byte}, t.AtUs);  // ahead of the reply the last byte may bring
    line_.Advance(t.AtUs);
    line_.ByteArrived(t.Byte, t.AtUs, t.Settings);
  }
  line_.Advance(nowUs);
  std::vector<uint8_t> due;
  while (!outgoing_.empty() && outgoing_.front().AtUs <= nowUs) {
    due.push_back(outgoing_.front().Byte);
    outgoing_.pop_front();
  }
  if (due.empty()) return;
  // What the slave side cannot take (nobody reads it) is lost, as on a real line.
  const ssize_t written = write(master_, due.data(), due.size());
  static_cast<void>(written);
}

std::optional<int64_t> PtyFrontEnd::NextDeadlineUs() const {
  std::optional<int64_t> next = line_.WakeUpUs();
  for (const auto* queue : {&incoming_, &outgoing_})
    if (!queue->empty() && (!next || queue->front().AtUs < *next)) next = queue->front().AtUs;
  return next;
}

int ServeUntilSignal(const std::vector<PtyFrontEnd*>& frontEnds, platform::Clock& clock) {
  sigset_t blocked;
  sigset_t waiting;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  // Both signals stay blocked except inside ppoll, which restores the earlier mask while it waits.
  // A signal arriving after the check of stopRequested therefore stays pending and interrupts
  // ppoll instead of being missed.
  sigprocmask(SIG_BLOCK, &blocked, &waiting);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  std::vector<pollfd> fds;
  for (const PtyFrontEnd* f : frontEnds) fds.push_back({f->MasterFd(), POLLIN, 0});
  while (!stopRequested) {
    std::optional<int64_t> next;
    for (const PtyFrontEnd* f : frontEnds) {
      const auto d = f->NextDeadlineUs();
      if (d && (!next || *d < *next)) next = d;
    }
    timespec timeout{};
    if (next) {
      // A deadline already past gives a zero timeout; 1500000 us gives 1 s and 500000000 ns. With
      // no deadline at all ppoll waits for input or a signal.
      const int64_t waitUs = std::max<int64_t>(0, *next - clock.NowUs());
      timeout = {time_t(waitUs / 1000000), long(waitUs % 1000000 * 1000)};
    }
    if (ppoll(fds.data(), fds.size(), next ? &timeout : nullptr, &waiting) < 0 && errno != EINTR) break;
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN) frontEnds[i]->ReadAvailable();
    for (PtyFrontEnd* f : frontEnds) f->Service();
  }
  return 0;
}

}  // namespace sim
