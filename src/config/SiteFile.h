// A whole line as one file: the port it was read on, when, and the configuration of each
// instrument found, in the order found.
#pragma once

#include <string>
#include <vector>

#include "config/ConfigFile.h"

namespace config {

inline constexpr const char* SiteFormat = "mv90cfg-site/1";

struct Site {
  std::string Port;
  std::string Read;  // ISO 8601 local time
  std::vector<Configuration> Instruments;
};

// The whole file read and checked, each instrument as a configuration file is; two
// instruments at the same protocol, address and baud rate are refused. FileError otherwise.
Site ReadSiteFile(const std::string& path);

// The site as a JSON object, no line end after it.
std::string SiteJson(const Site& site);

}  // namespace config
