/*
 * Combines the switches of instrument and line, then turns a finished reply into one or two timed
 * bursts. ShapeReply uses only the checksum, stray byte, delay and cut switches; the others are
 * merely merged here.
 */
#include "sim/Faults.h"

#include <algorithm>

namespace sim {

namespace {

// FT1.2 frames carry their checksum before the end byte; the single character E5 has none.
void CorruptChecksum(std::vector<uint8_t>& reply, Protocol protocol) {
  if (protocol == Protocol::Modbus) {
    if (!reply.empty()) reply.back() ^= 0xFF;
  } else if (reply.size() >= 5) {
    // The checksum is second from the end; five bytes is the shortest frame that has one.
    reply[reply.size() - 2] ^= 0xFF;
  }
}

template <typename T>
std::optional<T> Either(const std::optional<T>& first, const std::optional<T>& second) {
  return first ? first : second;
}

}  // namespace

FaultSwitches Merge(const FaultSwitches& instrument, const FaultSwitches& line) {
  FaultSwitches f;
  f.NoAnswer = instrument.NoAnswer || line.NoAnswer;
  f.BadChecksum = instrument.BadChecksum || line.BadChecksum;
  f.CutPauseUs = Either(instrument.CutPauseUs, line.CutPauseUs);
  // Merged apart from the pause, so the instrument's pause can go with the line's cut position.
  f.CutAfterBytes = Either(instrument.CutAfterBytes, line.CutAfterBytes);
  f.LateUs = Either(instrument.LateUs, line.LateUs);
  f.StrayBytes = instrument.StrayBytes.empty() ? line.StrayBytes : instrument.StrayBytes;
  f.ExceptionCode = Either(instrument.ExceptionCode, line.ExceptionCode);
  f.ReadOnly = instrument.ReadOnly || line.ReadOnly;
  return f;
}

std::vector<Burst> ShapeReply(std::vector<uint8_t> reply, Protocol protocol, const FaultSwitches& faults) {
  // Comes before the stray bytes are added, because the checksum is found by counting from the
  // end.
  if (faults.BadChecksum) CorruptChecksum(reply, protocol);
  reply.insert(reply.end(), faults.StrayBytes.begin(), faults.StrayBytes.end());
  if (reply.empty()) return {};
  const int64_t late = faults.LateUs.value_or(0);
  const int size = int(reply.size());
  if (!faults.CutPauseUs || size < 2) return {{late, std::move(reply)}};
  // Leaves at least one byte on each side: a 5-byte reply splits 2 and 3 by default, and 4 and 1
  // when CutAfterBytes is 9.
  const int cut = std::clamp(faults.CutAfterBytes.value_or(size / 2), 1, size - 1);
  return {{late, std::vector<uint8_t>(reply.begin(), reply.begin() + cut)},
          {*faults.CutPauseUs, std::vector<uint8_t>(reply.begin() + cut, reply.end())}};
}

}  // namespace sim
