// The serial ports of a Linux system, as the port selector lists them.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/PortList.h"

namespace platform {

// The serial devices the system has, by their names under /dev (ttyUSB0, as a COM port is
// listed by its name; PosixPortOpener adds the /dev/ back) in natural order (ttyS2 before
// ttyS10), then the colon-separated paths of mv90Ports (the MV90_PORTS environment variable)
// in their order, those under /dev/ by their names too, skipping empty parts and ports
// already listed. A device is an entry of sysClassTty with a `device` link (so no virtual
// terminal, console or pseudo-terminal), except a port of the serial core whose `type` file
// reads 0: the 8250 driver registers such ports for UARTs that may exist, and type 0
// (PORT_UNKNOWN) means no UART answered there.
PortChoice ListLinuxPorts(const std::string& sysClassTty = "/sys/class/tty",
                          const char* mv90Ports = std::getenv("MV90_PORTS"));

// The device path of a port list item: a name is under dev (ttyUSB0 is /dev/ttyUSB0, as
// PortItemName lists it), a path stays as it is.
std::string LinuxPortPath(const std::string& item, const std::string& dev = "/dev");

}  // namespace platform
