// mv90ctl ports: the port list as the window builds it, each port with what the system tells
// of it, as tab-separated lines under a header or as a JSON array.
#pragma once

#include <string>
#include <vector>

#include "platform/PortDetails.h"

namespace app {

struct ListedPort {
  std::string Name;       // as the port list shows it
  bool Selected = false;  // the window starts with it selected
  platform::PortDetails Details;
};

// The header "port selected by_id driver access latency_ms", then one line a port; a field
// the system does not tell is "-", a control character in a name is escaped as on the other
// commands.
std::string PortsTable(const std::vector<ListedPort>& ports);

// The same as an array of objects with those members; a field not told is null.
std::string PortsJson(const std::vector<ListedPort>& ports);

// A line for each port whose adapter holds received bytes longer than the reply timer's
// period at the baud rate, with the fix; "" when there is none.
std::string LatencyWarnings(const std::vector<ListedPort>& ports, int baud);

}  // namespace app
