// The faults of a run: each kind switched on or off for the whole run, and when on, a
// probability per reply; each reply then draws its own faults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Random.h"
#include "sim/Faults.h"

namespace swarm {

enum class FaultKind { NoAnswer, Late, Cut, BadChecksum, Stray, Echo, Exception };
inline constexpr int FaultKindCount = 7;
const char* FaultName(FaultKind kind);

struct ReplyFaults {
  sim::FaultSwitches Switches;
  bool Echo = false;  // the request comes back to the program before the reply
  std::array<bool, FaultKindCount> Drawn{};
};

class FaultPlan {
 public:
  explicit FaultPlan(Random& random);
  // The faults of the reply to the next request; exceptions only where Modbus is spoken.
  ReplyFaults Draw(Random& random, bool modbus) const;
  std::string Describe() const;

 private:
  std::array<double, FaultKindCount> probability_{};
};

}  // namespace swarm
