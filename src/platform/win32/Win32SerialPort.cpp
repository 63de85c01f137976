#include "platform/win32/Win32SerialPort.h"

#include "platform/win32/CommSettings.h"
#include "platform/win32/WideText.h"

namespace platform {

Win32SerialPort::Win32SerialPort(HANDLE handle) : handle_(handle) {}

Win32SerialPort::~Win32SerialPort() { CloseHandle(handle_); }

bool Win32SerialPort::SetLine(const LineSettings& settings) {
  DCB dcb = DcbFor(settings);
  return SetCommState(handle_, &dcb) != 0;
}

bool Win32SerialPort::SetTimeouts(const Timeouts& timeouts) {
  COMMTIMEOUTS commTimeouts = CommTimeoutsFor(timeouts);
  return SetCommTimeouts(handle_, &commTimeouts) != 0;
}

int Win32SerialPort::Write(const uint8_t* data, int n) {
  DWORD written = 0;
  return WriteFile(handle_, data, DWORD(n), &written, nullptr) ? int(written) : -1;
}

int Win32SerialPort::Read(uint8_t* data, int n) {
  DWORD taken = 0;
  ReadFile(handle_, data, DWORD(n), &taken, nullptr);  // the bytes read count, not the flag
  return int(taken);
}

int Win32SerialPort::BytesWaiting() {
  DWORD errors = 0;
  COMSTAT status{};
  return ClearCommError(handle_, &errors, &status) ? int(status.cbInQue) : 0;
}

std::unique_ptr<SerialPort> Win32PortOpener::Open(const std::string& name) {
  const std::wstring device = L"\\\\.\\" + WideFromUtf8(name);
  const HANDLE handle = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // A newly opened port starts with an empty input queue. Windows' own driver does so;
  // wine's COM port over a pseudo-terminal keeps what came while it was closed, such as the
  // reply to a request whose exchange a Stop cut short, which is no part of a reply to come.
  PurgeComm(handle, PURGE_RXCLEAR);
  return std::make_unique<Win32SerialPort>(handle);
}

}  // namespace platform
