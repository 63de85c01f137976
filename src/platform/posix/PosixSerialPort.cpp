#include "platform/posix/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/posix/LinuxPortList.h"

namespace platform {
namespace {

struct BaudSpeed {
  int Baud;
  speed_t Speed;
};
constexpr BaudSpeed kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                 {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
constexpr tcflag_t kSizeFlags[] = {CS5, CS6, CS7, CS8};  // 5 to 8 data bits

bool BaudConstant(int baud, speed_t& speed) {
  for (const auto& entry : kSpeeds) {
    if (entry.Baud == baud) {
      speed = entry.Speed;
      return true;
    }
  }
  return false;
}

bool SizeFlag(int dataBits, tcflag_t& flag) {
  if (dataBits < 5 || dataBits > 8) return false;
  flag = kSizeFlags[dataBits - 5];
  return true;
}

// How long a write waits on the clock between two looks at the output queue.
constexpr int64_t kRoomStepUs = 1000;

// Asks the driver to hand received bytes on at once (ASYNC_LOW_LATENCY), as the reply timer
// of 6 ms at the higher baud rates needs. Drivers that know no such thing (a pseudo-terminal)
// refuse, and the port is used as it is.
void RequestLowLatency(int fd) {
#ifdef __linux__
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY) != 0) return;
  serial.flags |= ASYNC_LOW_LATENCY;
  ioctl(fd, TIOCSSERIAL, &serial);
#else
  (void)fd;
#endif
}

}  // namespace

PosixSerialPort::PosixSerialPort(int fd, Clock& clock, bool exclusive)
    : fd_(fd), clock_(clock), exclusive_(exclusive) {}

PosixSerialPort::~PosixSerialPort() {
  // The exclusive flag belongs to the terminal, not to this descriptor: cleared at once rather
  // than at the last close.
  if (exclusive_) ioctl(fd_, TIOCNXCL);
  close(fd_);
}

bool PosixSerialPort::SetLine(const LineSettings& settings) {
  speed_t speed = 0;
  tcflag_t size = 0;
  if (!BaudConstant(settings.Baud, speed) || !SizeFlag(settings.DataBits, size)) return false;
  termios line{};
  cfmakeraw(&line);
  line.c_cflag = size | CREAD | CLOCAL;
  checksParity_ = settings.Parity == Parity::Even;
  if (checksParity_) {
    line.c_cflag |= PARENB;
    line.c_iflag = INPCK | PARMRK;
  }
  if (settings.StopBits == 2) line.c_cflag |= CSTOPB;
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  cfsetispeed(&line, speed);
  cfsetospeed(&line, speed);
  const bool accepted = tcsetattr(fd_, TCSANOW, &line) == 0;
  // Modem lines stay low, as the Win32 build's DTR_CONTROL_DISABLE and RTS_CONTROL_DISABLE
  // leave them; a pseudo-terminal has none, so the result is not examined.
  int modemLines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &modemLines);
  return accepted;
}

bool PosixSerialPort::SetTimeouts(const Timeouts& timeouts) {
  timeouts_ = timeouts;
  return true;
}

int PosixSerialPort::Write(const uint8_t* data, int n) {
  const bool limited = timeouts_.WriteTotalMultiplierMs != 0 || timeouts_.WriteTotalConstantMs != 0;
  const int64_t deadlineUs =
      clock_.NowUs() + 1000 * (int64_t{timeouts_.WriteTotalMultiplierMs} * n + timeouts_.WriteTotalConstantMs);
  int written = 0;
  while (written < n) {
    const ssize_t count = write(fd_, data + written, n - written);
    if (count > 0) {
      written += static_cast<int>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN) {
      Failed(errno);
      return -1;
    }
    if (limited && clock_.NowUs() >= deadlineUs) break;
    WaitForRoom(limited, deadlineUs);
  }
  return written;
}

void PosixSerialPort::WaitForRoom(bool limited, int64_t deadlineUs) {
  pollfd room{fd_, POLLOUT, 0};
  if (poll(&room, 1, 0) != 0) return;  // room, a hang-up or an error: the next write tells
  const int64_t stepUs = clock_.NowUs() + kRoomStepUs;
  clock_.SleepUntilUs(limited ? std::min(stepUs, deadlineUs) : stepUs);
}

int PosixSerialPort::Read(uint8_t* data, int n) {
  int taken = 0;
  while (taken < n) {
    const ssize_t count = read(fd_, data + taken, n - taken);
    if (count > 0) {
      taken += static_cast<int>(count);
    } else if (count == 0 || errno != EINTR) {
      if (count < 0) Failed(errno);
      break;
    }
  }
  return checksParity_ ? marks_.Undo(data, taken) : taken;
}

int PosixSerialPort::BytesWaiting() {
  int waiting = 0;
  if (ioctl(fd_, FIONREAD, &waiting) == 0) return waiting;
  Failed(errno);
  return 0;
}

// A terminal whose device is gone (a USB adapter unplugged, a pseudo-terminal whose far end
// closed) is hung up: writes and ioctls fail with EIO; a driver may say ENXIO or ENODEV.
void PosixSerialPort::Failed(int error) {
  if (error == EIO || error == ENXIO || error == ENODEV) vanished_ = true;
}

OpenError OpenErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
      return {OpenFailure::NoSuchPort, std::strerror(error)};
    case EACCES:
    case EPERM:
      return {OpenFailure::PermissionDenied, std::strerror(error)};
    case EBUSY:
    case EWOULDBLOCK:
      return {OpenFailure::Busy, std::strerror(error)};
    case ENOTTY:  // TIOCEXCL on what is no terminal: a regular file, /dev/null
      return {OpenFailure::NotSerialPort, "not a serial port"};
    default:
      return {OpenFailure::Other, std::strerror(error)};
  }
}

std::string PosixPortOpener::DevicePath(const std::string& name) const {
  const std::string path = LinuxPortPath(name);
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
}

std::unique_ptr<SerialPort> PosixPortOpener::Refused(int fd, int error) {
  lastError_ = OpenErrorFromErrno(error);
  if (fd >= 0) close(fd);
  return nullptr;
}

// The slave side of a Unix 98 pseudo-terminal (/dev/pts/N, majors 136 to 143).
bool IsPseudoTerminal(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && major(status.st_rdev) >= 136 &&
         major(status.st_rdev) <= 143;
}

std::unique_ptr<SerialPort> PosixPortOpener::Open(const std::string& name) {
  const int fd = open(LinuxPortPath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Refused(fd, errno);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return Refused(fd, errno);
  // TIOCEXCL lasts as long as the terminal stays open anywhere: on a real port the last close
  // clears it, but a pseudo-terminal's slave is held open by its far end (a simulator), so the
  // flag of a program killed with SIGKILL would refuse every later open to all but root. There
  // the lock alone keeps the port to one program; it dies with its process.
  const bool exclusive = !IsPseudoTerminal(fd);
  if (exclusive && ioctl(fd, TIOCEXCL) != 0) return Refused(fd, errno);
  lastError_ = {};
  // A newly opened port starts with an empty input queue, as a Win32 handle does: bytes a
  // terminal kept from before the open (a pty holds them while its other end lives) are
  // not part of any reply to come.
  tcflush(fd, TCIFLUSH);
  RequestLowLatency(fd);
  return std::make_unique<PosixSerialPort>(fd, clock_, exclusive);
}

}  // namespace platform
