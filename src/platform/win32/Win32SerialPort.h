// Serial ports of Windows: COM1 to COM256 through the Win32 serial API, used synchronously.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/SerialPort.h"

namespace platform {

// An open COM port handle; the driver applies the time-outs to reads and writes.
class Win32SerialPort final : public SerialPort {
 public:
  explicit Win32SerialPort(HANDLE handle);  // takes the handle over
  ~Win32SerialPort() override;
  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

  bool SetLine(const LineSettings& settings) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  int Write(const uint8_t* data, int n) override;
  int Read(uint8_t* data, int n) override;
  int BytesWaiting() override;
  bool TakeReceiveError() override;
  bool Vanished() const override { return vanished_; }

 private:
  // Notes the error of a failed call: whether it says the device has gone.
  void Failed(DWORD error);

  HANDLE handle_;
  bool checksParity_ = false;
  // A parity or framing error that ClearCommError reported since the last TakeReceiveError:
  // the bytes it concerns had come by that call, so they are among those the next read takes.
  bool receiveError_ = false;
  bool vanished_ = false;
};

// Opens "\\.\" and the port name, so that COM10 and above open too, for this program alone.
class Win32PortOpener final : public PortOpener {
 public:
  std::unique_ptr<SerialPort> Open(const std::string& name) override;
  OpenError LastError() const override { return lastError_; }
  std::string DevicePath(const std::string& name) const override { return "\\\\.\\" + name; }

 private:
  OpenError lastError_;
};

// The cause of a failed CreateFileW, from GetLastError(): a port that does not exist is no
// such port; "access denied" is what Windows says for a port another program holds and for
// one this user may not open alike.
OpenError OpenErrorFromWin32(DWORD error);

}  // namespace platform
