// The one clock of the program: timers, sleeps, the message loop's wait and time stamps
// all read it. The real clock runs in the program; the tests run on the virtual clock of
// tests/doubles/, which only moves when something waits.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int UtcOffsetMinutes = 0;  // how far the local time is ahead of UTC (negative: behind)
};

// A local date and time as milliseconds since 1970-01-01 00:00 of the same calendar, and back
// (the UTC offset is not part of the count).
int64_t WallMsFromLocal(const LocalTime& time);
LocalTime LocalFromWallMs(int64_t wallMs);

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in microseconds.
  virtual int64_t NowUs() const = 0;
  // Wall-clock local date and time.
  virtual LocalTime Local() const = 0;
  // Wall-clock time in microseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UtcUs() const = 0;
  // Blocks the calling thread until NowUs() >= deadlineUs.
  virtual void SleepUntilUs(int64_t deadlineUs) = 0;

  int64_t NowMs() const { return NowUs() / 1000; }
  void SleepMs(int64_t ms) { SleepUntilUs(NowUs() + ms * 1000); }
};

class RealClock final : public Clock {
 public:
  // On Windows the clock asks for the system timer's finest period (1 ms) while it lives, so
  // that its sleeps and the message loop's waits end within a millisecond of their deadline.
  RealClock();
  ~RealClock() override;
  RealClock(const RealClock&) = delete;
  RealClock& operator=(const RealClock&) = delete;

  int64_t NowUs() const override;
  LocalTime Local() const override;
  int64_t UtcUs() const override;
  void SleepUntilUs(int64_t deadlineUs) override;
};

}  // namespace platform
