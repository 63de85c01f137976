// A serial port as the exchange engine uses it: synchronous writes, reads of bytes that
// are already waiting, and the count of bytes in the input queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class Parity { None, Even };

struct LineSettings {
  int Baud = 19200;
  int DataBits = 8;
  platform::Parity Parity = platform::Parity::Even;
  int StopBits = 1;
  bool operator==(const LineSettings&) const = default;
};

// Time-outs in milliseconds, as the Win32 COMMTIMEOUTS structure holds them.
struct Timeouts {
  int ReadIntervalMs = 0;
  int ReadTotalMultiplierMs = 0;
  int ReadTotalConstantMs = 0;
  int WriteTotalMultiplierMs = 0;
  int WriteTotalConstantMs = 0;
  bool operator==(const Timeouts&) const = default;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Results are not examined by the program: the port keeps what the driver accepted.
  virtual bool SetLine(const LineSettings& settings) = 0;
  virtual bool SetTimeouts(const Timeouts& timeouts) = 0;
  // Writes n bytes; returns the count written, or -1 when the write failed.
  virtual int Write(const uint8_t* data, int n) = 0;
  // Reads at most n bytes of those waiting; returns the count read.
  virtual int Read(uint8_t* data, int n) = 0;
  // Bytes waiting in the input queue; also clears the port's error state.
  virtual int BytesWaiting() = 0;
  // On a line with parity (8E1): whether a byte received since the last call came with a
  // parity or framing error, which the 8-bit FT1.2 sum cannot be trusted to see (two flips
  // that cancel). The byte itself is handed over as received. Always false without parity.
  virtual bool TakeReceiveError() = 0;
  // The device has gone (a USB adapter pulled out, the far end of a pseudo-terminal closed):
  // a write, read or count failed in the way that says so. The port is of no further use.
  virtual bool Vanished() const = 0;
};

// Why a port could not be opened, as far as the system tells. Windows answers "access
// denied" both for a port another program holds and for one this user may not open.
// NotSerialPort: the name opened something that is no terminal (a regular file, /dev/null).
enum class OpenFailure { None, NoSuchPort, PermissionDenied, Busy, BusyOrNotPermitted, NotSerialPort, Other };

struct OpenError {
  OpenFailure Cause = OpenFailure::None;
  std::string SystemText;  // the system's own words for the error
};

// Opens ports by name ("COM3", "/dev/ttyUSB0", a simulated line's name).
class PortOpener {
 public:
  virtual ~PortOpener() = default;
  // Exclusive open for reading and writing; nullptr when the port cannot be opened.
  virtual std::unique_ptr<SerialPort> Open(const std::string& name) = 0;
  // Why the last Open returned nullptr; Cause None after one that opened the port.
  virtual OpenError LastError() const = 0;
  // The device a name opens, for a record of what was used; the name itself unless told.
  virtual std::string DevicePath(const std::string& name) const { return name; }
};

}  // namespace platform
