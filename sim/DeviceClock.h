// The instrument's real-time clock: set to a date and time at a moment of the line's
// clock, it then runs with that clock. Its time travels in the 7-byte layout of
// IEC 60870-5-101 (CP56Time2a without flag bits).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Clock.h"

namespace sim {

using Time7 = std::array<uint8_t, 7>;

class DeviceClock {
 public:
  void Set(const platform::LocalTime& time, int64_t atUs);
  platform::LocalTime At(int64_t atUs) const;

 private:
  int64_t wallMs_ = 0;  // milliseconds since 1970-01-01 of the time set
  int64_t setAtUs_ = 0;
};

// Milliseconds within the minute (low byte first), minute, hour, day, month, year mod 100.
Time7 EncodeTime7(const platform::LocalTime& time);
// Reads the fields without their flag bits; the century is 2000. Nothing for a field out
// of its range.
std::optional<platform::LocalTime> DecodeTime7(const Time7& bytes);

}  // namespace sim
