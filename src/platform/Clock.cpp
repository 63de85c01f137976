#include "platform/Clock.h"

#include <chrono>

namespace platform {

using std::chrono::days;
using std::chrono::milliseconds;

LocalTime LocalFromWallMs(int64_t wallMs) {
  const std::chrono::sys_time<milliseconds> t{milliseconds{wallMs}};
  // Rounds down, not toward zero, so the time of day stays non-negative before 1970: -1 ms gives
  // 1969-12-31 23:59:59.999.
  const auto day = std::chrono::floor<days>(t);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{t - day};
  return {int(ymd.year()),
          int(unsigned(ymd.month())),
          int(unsigned(ymd.day())),
          int(hms.hours().count()),
          int(hms.minutes().count()),
          int(hms.seconds().count()),
          int(hms.subseconds().count())};
}

int64_t WallMsFromLocal(const LocalTime& t) {
  const std::chrono::year_month_day ymd{std::chrono::year{t.Year}, std::chrono::month(unsigned(t.Month)),
                                        std::chrono::day(unsigned(t.Day))};
  const auto day = std::chrono::sys_days{ymd}.time_since_epoch();
  return std::chrono::duration_cast<milliseconds>(day).count() +
         ((t.Hour * 60 + t.Minute) * 60 + t.Second) * int64_t{1000} + t.Millisecond;
}

// The system clock of the C++ library counts from 1970-01-01 00:00 UTC on every system.
int64_t RealClock::UtcUs() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
