// Serial ports of a POSIX system (termios): /dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/posix/ParityMarks.h"

namespace platform {

// An open terminal device in raw mode. Reads never wait; a write waits for room in the
// output queue at most WriteTotalMultiplierMs per byte plus WriteTotalConstantMs (without
// limit when both are 0, as Win32 does), on the program's clock.
class PosixSerialPort final : public SerialPort {
 public:
  // Takes the open descriptor over; exclusive: it holds TIOCEXCL, cleared at the close.
  PosixSerialPort(int fd, Clock& clock, bool exclusive);
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  // Raw 8-bit line at one of the baud rates 1200 to 115200, no flow control, DTR and RTS
  // lowered; with even parity the parity of received bytes is checked and bad ones marked
  // (INPCK | PARMRK), which Read undoes. False for another baud rate or data size, or when
  // the device refuses the settings (a Linux pseudo-terminal keeps every setting but parity,
  // and the C library may then report a request for even parity as refused).
  bool SetLine(const LineSettings& settings) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  int Write(const uint8_t* data, int n) override;
  int Read(uint8_t* data, int n) override;
  int BytesWaiting() override;
  bool TakeReceiveError() override { return marks_.TakeError(); }
  bool Vanished() const override { return vanished_; }

 private:
  // Returns when the output queue has room, or after a step of the clock no later than
  // deadlineUs (when limited), so that a virtual clock moves while the queue stays full.
  void WaitForRoom(bool limited, int64_t deadlineUs);
  // Notes an error of a read, write or ioctl: whether it says the device has gone.
  void Failed(int error);

  int fd_;
  Clock& clock_;
  Timeouts timeouts_;
  bool checksParity_ = false;
  ParityMarks marks_;
  bool exclusive_;
  bool vanished_ = false;
};

// Opens a device path for reading and writing without making it the controlling terminal,
// for this port alone: an exclusive flock() refuses a port that another program holding that
// lock (this one included) has open, and on a real port TIOCEXCL keeps any other program from
// opening it (not on a pseudo-terminal, whose far end keeps the flag alive past a SIGKILL).
class PosixPortOpener final : public PortOpener {
 public:
  explicit PosixPortOpener(Clock& clock) : clock_(clock) {}
  std::unique_ptr<SerialPort> Open(const std::string& name) override;
  OpenError LastError() const override { return lastError_; }
  // Its file with symbolic links resolved (/dev/serial/by-id/usb-FTDI... gives /dev/ttyUSB0,
  // pts/3 /dev/pts/3), or the path as it stands when there is none.
  std::string DevicePath(const std::string& name) const override;

 private:
  // Closes fd when it is open and keeps the cause of error; returns no port.
  std::unique_ptr<SerialPort> Refused(int fd, int error);

  Clock& clock_;
  OpenError lastError_;
};

// The cause of a failed open, from the errno of open(), flock() or TIOCEXCL: a missing path
// or absent device is no such port, a file mode that refuses this user is permission denied,
// an exclusive terminal or a lock another program holds is busy.
OpenError OpenErrorFromErrno(int error);

}  // namespace platform
