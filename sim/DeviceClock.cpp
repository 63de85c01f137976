/*
 * Stores no running time, only the wall time set and the line moment it was set at, so a reading
 * adds the line time passed since then. The Time7 functions turn such times into wire bytes and
 * back.
 */
#include "sim/DeviceClock.h"

#include <chrono>

namespace sim {

void DeviceClock::Set(const platform::LocalTime& time, int64_t atUs) {
  wallMs_ = platform::WallMsFromLocal(time);
  setAtUs_ = atUs;
}

platform::LocalTime DeviceClock::At(int64_t atUs) const {
  // Whole milliseconds only: 1999 us after Set reads 1 ms later.
  return platform::LocalFromWallMs(wallMs_ + (atUs - setAtUs_) / 1000);
}

Time7 EncodeTime7(const platform::LocalTime& time) {
  // Seconds and milliseconds share one count: 59 s 999 ms is 59999, sent as 5F EA.
  const int ms = time.Second * 1000 + time.Millisecond;
  return {uint8_t(ms & 0xFF), uint8_t(ms >> 8),    uint8_t(time.Minute),    uint8_t(time.Hour),
          uint8_t(time.Day),  uint8_t(time.Month), uint8_t(time.Year % 100)};
}

std::optional<platform::LocalTime> DecodeTime7(const Time7& b) {
  const int ms = b[0] | b[1] << 8;
  const platform::LocalTime t{2000 + (b[6] & 0x7F), b[5] & 0x0F, b[4] & 0x1F, b[3] & 0x1F,
                              b[2] & 0x3F,          ms / 1000,   ms % 1000};
  // The calendar check covers month lengths and leap years: 29 February passes for 2024, not for
  // 2023.
  const bool valid = ms < 60000 && t.Minute < 60 && t.Hour < 24 && t.Day >= 1 && t.Month >= 1 && t.Month <= 12 &&
                     std::chrono::year_month_day{std::chrono::year{t.Year}, std::chrono::month(unsigned(t.Month)),
                                                 std::chrono::day(unsigned(t.Day))}
                         .ok();
  if (!valid) return std::nullopt;
  return t;
}

}  // namespace sim
