// The faults of a run: each kind switched on or off for the whole run, and when on, a
// probability per reply; each reply then draws its own faults. An echoing adapter echoes
// every request of its run, as a real one does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Random.h"
#include "sim/Faults.h"

namespace swarm {

enum class FaultKind { NoAnswer, Late, Cut, BadChecksum, Stray, Echo, Exception, Parity };
inline constexpr int FaultKindCount = 8;
const char* FaultName(FaultKind kind);

struct ReplyFaults {
  sim::FaultSwitches Switches;
  bool Echo = false;  // the request comes back to the program before the reply
  // Two bits of the reply flip that the FT1.2 sum cannot see (one set, the same one cleared
  // in another byte), each byte arriving with a parity error.
  bool Parity = false;
  std::array<bool, FaultKindCount> Drawn{};
};

class FaultPlan {
 public:
  explicit FaultPlan(Random& random);
  // The faults of the reply to the next request; exceptions only where Modbus is spoken,
  // parity errors only where there is parity (FT1.2).
  ReplyFaults Draw(Random& random, bool modbus) const;
  std::string Describe() const;

 private:
  std::array<double, FaultKindCount> probability_{};
  bool echoes_ = false;
};

}  // namespace swarm
