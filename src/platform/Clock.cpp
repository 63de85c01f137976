#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

using std::chrono::days;
using std::chrono::milliseconds;

LocalTime LocalFromWallMs(int64_t wallMs) {
  const std::chrono::sys_time<milliseconds> t{milliseconds{wallMs}};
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
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms)};
}

void RealClock::SleepUntilUs(int64_t deadlineUs) {
  const int64_t waitUs = deadlineUs - NowUs();
  if (waitUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
}

VirtualClock::VirtualClock(LocalTime start) : startWallMs_(WallMsFromLocal(start)) {}

LocalTime VirtualClock::Local() const { return LocalFromWallMs(startWallMs_ + nowUs_ / 1000); }

void VirtualClock::SleepUntilUs(int64_t deadlineUs) {
  if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
}

}  // namespace platform
