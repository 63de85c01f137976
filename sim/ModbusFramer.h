// Finds Modbus RTU frames in the received byte stream: a frame ends when the line has
// been silent for 3.5 character times (the Modbus serial line guide's t3.5).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct TimedFrame {
  std::vector<uint8_t> Bytes;
  int64_t EndUs = 0;  // when the silence that ended it was complete
};

class ModbusFramer {
 public:
  void Feed(uint8_t byte, int64_t atUs);
  // The frame that silence has ended by nowUs.
  std::optional<TimedFrame> Poll(int64_t nowUs, int64_t silenceUs);
  // When the frame being received ends unless another byte comes.
  std::optional<int64_t> DeadlineUs(int64_t silenceUs) const;
  void Reset() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
  int64_t lastUs_ = 0;
};

}  // namespace sim
