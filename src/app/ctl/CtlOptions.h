// The command line of mv90ctl.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CtlOptions {
  std::optional<std::string> Port;
  std::optional<int> Baud;
  std::optional<int> Address;
  std::optional<std::string> Protocol;  // "ft12" or "modbus"
  std::string Command;                  // "poll", ...
  int Passes = 1;
  bool Search = false;
  bool Help = false;
  std::vector<std::string> Rest;  // the command's own arguments
};

// Throws std::invalid_argument with a message for the user when the line is wrong.
CtlOptions ParseCtlOptions(const std::vector<std::string>& args);
extern const char* const CtlUsage;

}  // namespace app
