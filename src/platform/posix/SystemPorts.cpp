/*
 * Binds the system-wide port functions to the Linux port list and to the POSIX opener, which gets
 * the caller's clock.
 */
#include "platform/SystemPorts.h"

#include "platform/posix/LinuxPortList.h"
#include "platform/posix/PosixSerialPort.h"

namespace platform {

PortChoice ListSystemPorts() { return ListLinuxPorts(); }

std::unique_ptr<PortOpener> MakeSystemPortOpener(Clock& clock) { return std::make_unique<PosixPortOpener>(clock); }

}  // namespace platform
