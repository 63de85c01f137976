// What the system tells of a port of the port list without opening it: its stable name, its
// driver, whether this user may open it and, for a USB adapter that has one, its latency timer.
#pragma once

#include <string>

namespace platform {

enum class PortAccess {
  Unknown,    // the system cannot tell without opening the port
  ReadWrite,  // this user may open it for reading and writing
  Denied,     // the file's mode refuses this user reading or writing
  Missing,    // no such device or file
};

struct PortDetails {
  std::string ById;    // the link under /dev/serial/by-id/ that resolves to the port, or ""
  std::string Driver;  // the kernel driver behind the port, or ""
  PortAccess Access = PortAccess::Unknown;
  // How long the adapter's chip holds received bytes before it sends them on (FTDI), in
  // milliseconds, and the file that sets it; -1 and "" where there is none.
  int LatencyTimerMs = -1;
  std::string LatencyTimerFile;
};

// The details of a port list item (ttyUSB0, a path of MV90_PORTS, COM3). Each system's
// folder defines it.
PortDetails DescribeSystemPort(const std::string& item);

}  // namespace platform
