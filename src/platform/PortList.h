// The ports offered in the main window's port selector, and which of them starts selected.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

struct PortChoice {
  std::vector<std::string> Items;
  int Selected = -1;  // index into Items; -1 selects nothing
};

// Windows: from the print spooler's port names, in their order, those whose first three
// characters are exactly "COM" (case-sensitive), each without its last character (the
// spooler's colon): COM1:, COM3:, LPT1:, FILE: give COM1 and COM3.
// Both lists select their second item when they have at least two, otherwise nothing.
PortChoice ChooseSpoolerPorts(const std::vector<std::string>& spoolerNames);

// Linux: the serial devices the system has, by their names under /dev (ttyUSB0, as a COM
// port is listed by its name; PosixPortOpener adds the /dev/ back) in natural order (ttyS2
// before ttyS10), then the colon-separated paths of mv90Ports (the MV90_PORTS environment
// variable) in their order, those under /dev/ by their names too, skipping empty parts and
// ports already listed. A device is an entry of
// sysClassTty with a `device` link (so no virtual terminal, console or pseudo-terminal),
// except a port of the serial core whose `type` file reads 0: the 8250 driver registers such
// ports for UARTs that may exist, and type 0 (PORT_UNKNOWN) means no UART answered there.
// The port list's item for a device path: its name under /dev, or the path itself elsewhere.
std::string PortItemName(const std::string& path);
PortChoice ListLinuxPorts(const std::string& sysClassTty = "/sys/class/tty",
                          const char* mv90Ports = std::getenv("MV90_PORTS"));

}  // namespace platform
