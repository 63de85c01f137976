/*
 * Gathers bytes until Poll finds the silence complete. Feed checks no gap itself, so Poll must run
 * before the next byte is fed.
 */
#include "sim/ModbusFramer.h"

namespace sim {

void ModbusFramer::Feed(uint8_t byte, int64_t atUs) {
  bytes_.push_back(byte);
  lastUs_ = atUs;
}

std::optional<TimedFrame> ModbusFramer::Poll(int64_t nowUs, int64_t silenceUs) {
  if (bytes_.empty() || nowUs < lastUs_ + silenceUs) return std::nullopt;
  TimedFrame frame{std::move(bytes_), lastUs_ + silenceUs};
  // Moving leaves the vector in an unspecified state, so it is emptied explicitly.
  bytes_.clear();
  return frame;
}

std::optional<int64_t> ModbusFramer::DeadlineUs(int64_t silenceUs) const {
  if (bytes_.empty()) return std::nullopt;
  return lastUs_ + silenceUs;
}

}  // namespace sim
