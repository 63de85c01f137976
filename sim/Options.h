// The command line of mv90sim: which pseudo-terminals to open, the instruments on each
// line and the faults switched on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/Faults.h"
#include "sim/Instrument.h"

namespace sim {

struct LineOptions {
  std::vector<InstrumentConfig> Devices;
  FaultSwitches LineFaults;
  std::vector<std::pair<uint8_t, FaultSwitches>> DeviceFaults;  // by device address
  bool Echo = false;  // the program hears its own requests, as through a two-wire RS-485 adapter
};

struct SimOptions {
  std::vector<LineOptions> Lines;  // one pseudo-terminal each
  int64_t TurnaroundUs = 500;
  bool Verbose = false;
  bool Help = false;
};

struct ParsedOptions {
  std::optional<SimOptions> Options;
  std::string Error;  // why the command line was refused
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace sim
