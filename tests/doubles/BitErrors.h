// A noisy line between the instruments and the program: each bit of every character of a
// reply, its 8 data bits and, on a line with parity, its parity bit, flips with a given
// probability, from a seed. A character with an odd number of flips arrives with a parity
// error; one with an even number arrives wrong with its parity right, as on a real line.
// Start and stop bits are left whole.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "sim/Transmitter.h"
#include "tests/doubles/SimulatedLine.h"

namespace platform {

class BitErrorTransmitter final : public sim::Transmitter {
 public:
  BitErrorTransmitter(SimulatedLine& wire, double bitErrorRate, uint64_t seed);
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override;

  bool On = true;
  long CharactersSent = 0;
  long CharactersChanged = 0;  // with a data bit flipped
  long ParityErrors = 0;       // characters that arrive with a parity error

 private:
  SimulatedLine& wire_;
  std::bernoulli_distribution flip_;
  std::mt19937_64 random_;
};

}  // namespace platform
