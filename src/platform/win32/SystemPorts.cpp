#include "platform/SystemPorts.h"

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32SerialPort.h"

namespace platform {
namespace {

// The print spooler's port names at level 1, in its order. The first call, without a
// buffer, only learns the size; only its failure for want of room leads to the second.
std::vector<std::string> SpoolerPortNames() {
  DWORD needed = 0;
  DWORD returned = 0;
  if (EnumPortsW(nullptr, 1, nullptr, 0, &needed, &returned) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return {};
  }
  std::vector<BYTE> buffer(needed);
  if (!EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &returned)) return {};
  const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer.data());
  std::vector<std::string> names;
  for (DWORD i = 0; i < returned; ++i) names.push_back(Utf8FromWide(ports[i].pName));
  return names;
}

}  // namespace

PortChoice ListSystemPorts() { return ChooseSpoolerPorts(SpoolerPortNames()); }

std::unique_ptr<PortOpener> MakeSystemPortOpener(Clock&) { return std::make_unique<Win32PortOpener>(); }

}  // namespace platform
