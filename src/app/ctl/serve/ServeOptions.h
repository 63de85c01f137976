// The options of mv90ctl serve: the broker and how to reach it, the instruments of the line,
// and how the line is named in the topics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ctl/discover/DiscoverPlan.h"

namespace app {

// An instrument the gateway polls: its address and, from a site file, its own protocol and
// baud rate (none: the main window's selections).
struct ServedInstrument {
  uint8_t Address;
  std::optional<LineSetting> Link;
  bool operator==(const ServedInstrument&) const = default;
};

struct ServeOptions {
  std::string Host;
  int Port = 1883;                            // 8883 by default with --tls-ca
  std::vector<ServedInstrument> Instruments;  // in the order of the rounds
  std::string Line;
  int IntervalS = 0;  // a round at most every this many seconds; 0: as fast as the line allows
  std::string Topic = "mv90";
  std::optional<std::string> DiscoveryPrefix = "homeassistant";  // none with --no-discovery
  std::string ClientId;
  std::optional<std::string> Username;
  std::optional<std::string> PasswordFile;
  std::optional<std::string> TlsCa;
  bool ClockSync = true;
};

// The command's arguments, given the main window's port and address (the defaults of --line
// and --addresses); std::invalid_argument names what is wrong. A site file (--site) is read
// and checked whole here, its faults named by file and key. Names that go into topics
// are refused when they hold anything but letters, digits, '_', '-' and '.' (and '/' between
// the levels of a prefix), so that no option adds a level or a wildcard to a topic.
ServeOptions ParseServeOptions(const std::vector<std::string>& arguments, const std::string& port, int address);

// The port's name as a topic level: "/dev/ttyUSB0" gives "ttyUSB0", "/dev/pts/3" "pts_3".
std::string LineNameOf(const std::string& port);

// The command's lines of the help text.
extern const char* const ServeUsage;

// The first line of the file, without its line break; std::invalid_argument when it cannot
// be read or is empty. The text is never printed.
std::string ReadPasswordFile(const std::string& path);

}  // namespace app
