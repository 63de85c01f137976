#include "tests/doubles/BitErrors.h"

namespace platform {

BitErrorTransmitter::BitErrorTransmitter(SimulatedLine& wire, double bitErrorRate, uint64_t seed)
    : wire_(wire), flip_(bitErrorRate), random_(seed) {}

int64_t BitErrorTransmitter::Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) {
  if (!On) return wire_.Transmit(bytes, startUs);
  const bool parity = wire_.Settings().Parity == Parity::Even;
  std::vector<uint8_t> received = bytes;
  std::vector<bool> badParity(bytes.size());
  for (size_t i = 0; i < received.size(); ++i) {
    int flips = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (!flip_(random_)) continue;
      received[i] ^= uint8_t(1u << bit);
      ++flips;
    }
    if (parity && flip_(random_)) ++flips;  // the parity bit itself
    badParity[i] = parity && flips % 2 == 1;
    CharactersChanged += received[i] != bytes[i];
    ParityErrors += badParity[i];
  }
  CharactersSent += long(bytes.size());
  return wire_.Transmit(received, startUs, badParity);
}

}  // namespace platform
