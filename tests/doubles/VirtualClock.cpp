#include "tests/doubles/VirtualClock.h"

namespace platform {

VirtualClock::VirtualClock(LocalTime start) : startWallMs_(WallMsFromLocal(start)) {}

LocalTime VirtualClock::Local() const { return LocalFromWallMs(startWallMs_ + nowUs_ / 1000); }

void VirtualClock::SleepUntilUs(int64_t deadlineUs) {
  if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
}

}  // namespace platform
