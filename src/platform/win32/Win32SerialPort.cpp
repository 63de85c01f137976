#include "platform/win32/Win32SerialPort.h"

#include <string>

#include "platform/win32/CommSettings.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace platform {

Win32SerialPort::Win32SerialPort(HANDLE handle) : handle_(handle) {}

Win32SerialPort::~Win32SerialPort() { CloseHandle(handle_); }

bool Win32SerialPort::SetLine(const LineSettings& settings) {
  checksParity_ = settings.Parity == Parity::Even;
  DCB dcb = DcbFor(settings);
  return SetCommState(handle_, &dcb) != 0;
}

bool Win32SerialPort::SetTimeouts(const Timeouts& timeouts) {
  COMMTIMEOUTS commTimeouts = CommTimeoutsFor(timeouts);
  return SetCommTimeouts(handle_, &commTimeouts) != 0;
}

int Win32SerialPort::Write(const uint8_t* data, int n) {
  DWORD written = 0;
  if (WriteFile(handle_, data, DWORD(n), &written, nullptr)) return int(written);
  Failed(GetLastError());
  return -1;
}

int Win32SerialPort::Read(uint8_t* data, int n) {
  DWORD taken = 0;
  // The bytes read count; the flag only tells whether the device is still there.
  if (!ReadFile(handle_, data, DWORD(n), &taken, nullptr)) Failed(GetLastError());
  return int(taken);
}

int Win32SerialPort::BytesWaiting() {
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(handle_, &errors, &status)) {
    Failed(GetLastError());
    return 0;
  }
  if (checksParity_ && (errors & (CE_RXPARITY | CE_FRAME | CE_BREAK)) != 0) receiveError_ = true;
  return int(status.cbInQue);
}

bool Win32SerialPort::TakeReceiveError() {
  const bool error = receiveError_;
  receiveError_ = false;
  return error;
}

// The errors of an open handle whose device was removed (a USB adapter pulled out): drivers
// say "bad command" or "device removed", and a handle that is no longer the port's is denied;
// wine says "not ready" for a port whose terminal hung up (its pseudo-terminal's far end closed).
void Win32SerialPort::Failed(DWORD error) {
  if (error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_REMOVED || error == ERROR_ACCESS_DENIED ||
      error == ERROR_NOT_READY)
    vanished_ = true;
}

OpenError OpenErrorFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {OpenFailure::NoSuchPort, SystemError(error)};
    case ERROR_ACCESS_DENIED:
      return {OpenFailure::BusyOrNotPermitted, SystemError(error)};
    case ERROR_SHARING_VIOLATION:
      return {OpenFailure::Busy, SystemError(error)};
    default:
      return {OpenFailure::Other, SystemError(error)};
  }
}

std::unique_ptr<SerialPort> Win32PortOpener::Open(const std::string& name) {
  const std::wstring device = L"\\\\.\\" + WideFromUtf8(name);
  const HANDLE handle = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    lastError_ = OpenErrorFromWin32(GetLastError());
    return nullptr;
  }
  lastError_ = {};
  // A newly opened port starts with an empty input queue. Windows' own driver does so;
  // wine's COM port over a pseudo-terminal keeps what came while it was closed, such as the
  // reply to a request whose exchange a Stop cut short, which is no part of a reply to come.
  PurgeComm(handle, PURGE_RXCLEAR);
  return std::make_unique<Win32SerialPort>(handle);
}

}  // namespace platform
