// What the runs of one swarm did, printed at its end.
#pragma once

#include <array>
#include <map>
#include <string>

#include "Faults.h"

namespace swarm {

struct Figures {
  long Runs = 0;
  long Ft12Exchanges = 0;
  long ModbusExchanges = 0;
  std::array<long, FaultKindCount> Faults{};
  std::map<std::string, long> Actions;
  long BoxesChecked = 0;  // box texts held to the reply they came from
  long Violations = 0;

  void Add(const Figures& run);
  void Print(uint64_t seed) const;
};

}  // namespace swarm
