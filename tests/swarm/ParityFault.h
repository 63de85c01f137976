// Between the instruments and the line: while armed, spoils the next reply as two bit errors
// that the FT1.2 8-bit sum cannot see do (a bit cleared in one byte, the same bit set in
// another, as 43 -> 03 with A2 -> E2), each of the two bytes arriving with a parity error.
#pragma once

#include "sim/Transmitter.h"
#include "tests/doubles/SimulatedLine.h"

namespace swarm {

class ParityFault final : public sim::Transmitter {
 public:
  explicit ParityFault(platform::SimulatedLine& wire) : wire_(wire) {}
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override;

  bool Armed = false;

 private:
  platform::SimulatedLine& wire_;
};

}  // namespace swarm
