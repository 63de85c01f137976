// The clock of the tests: it only moves when something waits, and then jumps straight to the
// deadline, so timing is exact and no test sleeps. The doubles of this folder keep the platform
// layer's namespace, beside the interfaces they stand in for.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace platform {

class VirtualClock final : public Clock {
 public:
  // Starts at monotonic time 0 and at the given local wall-clock time.
  explicit VirtualClock(LocalTime start = {2017, 7, 4, 9, 5, 3, 42});
  int64_t NowUs() const override { return nowUs_; }
  LocalTime Local() const override;
  // The start's local time taken as UTC, moved on with the clock.
  int64_t UtcUs() const override { return startWallMs_ * 1000 + nowUs_; }
  void SleepUntilUs(int64_t deadlineUs) override;
  void AdvanceUs(int64_t us) { SleepUntilUs(nowUs_ + us); }

 private:
  int64_t nowUs_ = 0;
  int64_t startWallMs_ = 0;  // milliseconds since 1970-01-01 of the start, as local time
};

}  // namespace platform
