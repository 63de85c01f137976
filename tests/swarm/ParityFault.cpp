#include "ParityFault.h"

namespace swarm {

int64_t ParityFault::Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) {
  if (!Armed || bytes.empty()) return wire_.Transmit(bytes, startUs);
  Armed = false;
  std::vector<uint8_t> spoilt = bytes;
  std::vector<bool> badParity(bytes.size());
  // The first bit that one byte has and a later one lacks, both from the middle of the frame
  // on (where a variable frame holds its values) and before its checksum: moving it keeps
  // the sum.
  const size_t end = spoilt.size() > 8 ? spoilt.size() - 2 : spoilt.size();
  for (size_t i = spoilt.size() / 2; i < end; ++i) {
    for (size_t j = i + 1; j < end; ++j) {
      const auto moved = uint8_t(spoilt[i] & ~spoilt[j]);
      if (moved == 0) continue;
      const auto bit = uint8_t(moved & -moved);
      spoilt[i] ^= bit;
      spoilt[j] ^= bit;
      badParity[i] = badParity[j] = true;
      return wire_.Transmit(spoilt, startUs, badParity);
    }
  }
  spoilt[0] ^= 0x01;  // no such pair: one bit of the first byte
  badParity[0] = true;
  return wire_.Transmit(spoilt, startUs, badParity);
}

}  // namespace swarm
