#include "platform/SystemPorts.h"

#include <filesystem>
#include <system_error>

#include "platform/posix/LinuxPortList.h"
#include "platform/posix/PosixSerialPort.h"

namespace platform {

PortChoice ListSystemPorts() { return ListLinuxPorts(); }

std::string PortDevicePath(const std::string& name) {
  const std::string path = LinuxPortPath(name);
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
}

std::unique_ptr<PortOpener> MakeSystemPortOpener(Clock& clock) { return std::make_unique<PosixPortOpener>(clock); }

}  // namespace platform
