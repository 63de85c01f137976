// The command line of mv90ctl: the connection options, then a command and its arguments.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CtlOptions {
  std::optional<std::string> Port;
  std::optional<int> Baud;
  std::optional<int> Address;
  std::optional<std::string> Protocol;  // "ft12" or "modbus"
  std::optional<int> TimeoutS;          // the command ends unfinished after this many seconds
  std::optional<std::string> Pcap;      // every frame also recorded in this capture file
  std::optional<std::string> Trace;     // the trace written there, not to io_debug.txt
  std::optional<int> ReplyTimeoutMs;    // the wait for the first byte of a reply
  std::string Command;
  std::vector<std::string> Arguments;  // what follows the command
  bool Help = false;
  bool Version = false;  // --version: the version and licence, nothing else
};

// Throws std::invalid_argument with a message for the user when the line is wrong.
CtlOptions ParseCtlOptions(const std::vector<std::string>& args);

// A command's own arguments: options with values ("--count 5"), flags ("--search") and
// positional words, checked against what the command accepts.
struct CommandArguments {
  std::map<std::string, std::string> Values;
  std::vector<std::string> Flags;
  std::vector<std::string> Words;
  bool Has(const std::string& flag) const;
  std::optional<std::string> Value(const std::string& option) const;
};
CommandArguments ParseCommandArguments(const std::string& command, const std::vector<std::string>& args,
                                       const std::vector<std::string>& valueOptions,
                                       const std::vector<std::string>& flags, size_t words);
// A file the run is to write, checked before the trace or the line is touched: a path that
// exists and is not a regular file (a FIFO, a device, a folder) throws std::invalid_argument
// naming what; "-" (standard output) passes.
void CheckOutputPath(const std::string& what, const std::string& path);
// A whole number within [min, max] or std::invalid_argument naming the option.
int ParseWholeNumber(const std::string& option, const std::string& value, int min, int max);

}  // namespace app
