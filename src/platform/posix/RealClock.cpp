// The real clock on a POSIX system: the steady clock of the C++ library, local time by
// localtime_r (with its UTC offset, tm_gmtoff), and sleeps of the calling thread.
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/Clock.h"

namespace platform {

RealClock::RealClock() = default;
RealClock::~RealClock() = default;

int64_t RealClock::NowUs() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime RealClock::Local() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     int(ms),    int(tm.tm_gmtoff / 60)};
}

void RealClock::SleepUntilUs(int64_t deadlineUs) {
  const int64_t waitUs = deadlineUs - NowUs();
  if (waitUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
}

}  // namespace platform
