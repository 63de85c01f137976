// The details of a Linux port from /dev and /sys, whose roots a test replaces with a tree of
// its own.
#pragma once

#include <string>
#include <utility>

#include "platform/PortDetails.h"

namespace platform {

struct LinuxRoots {
  std::string Dev = "/dev";
  std::string SysClassTty = "/sys/class/tty";
};

// The first link, by name, of dev/serial/by-id that resolves to the same file as path (udev
// names USB adapters there by vendor, model and serial number); "" when there is none.
std::string ByIdLink(const std::string& path, const std::string& dev);

// The driver of the tty device that path resolves to: the name of the link
// sysClassTty/NAME/device/driver, for a device NAME directly under dev; "" for anything else
// (a pseudo-terminal under dev/pts, a file). Where that driver is the serial core's own
// (bus serial-base: its port and ctrl layers, which Linux 6.5 put between a UART and its
// tty), the device's parents are followed up to the driver of the hardware (serial for a
// PNP UART, serial8250 for a legacy one).
std::string TtyDriver(const std::string& path, const LinuxRoots& roots);

// The latency_timer attribute of the tty device that path resolves to (the FTDI driver's, in
// ms), read from sysClassTty/NAME/device/latency_timer: its value and that file, or -1 and "".
std::pair<int, std::string> LatencyTimer(const std::string& path, const LinuxRoots& roots);

// Whether this user may open path for reading and writing, as its mode says.
PortAccess AccessOf(const std::string& path);

// All of them for a port list item, whose path is under roots.Dev when it is a name.
PortDetails DescribeLinuxPort(const std::string& item, const LinuxRoots& roots);

}  // namespace platform
