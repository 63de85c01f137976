// The real clock's local time carries the UTC offset of the time zone in force, halves and
// quarters of an hour and zones behind UTC included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace {

// Puts a time zone in force for the lifetime of the object (POSIX TZ rules, which need no
// time zone database: "MSK-3" is three hours ahead of UTC).
class TimeZone {
 public:
  explicit TimeZone(const char* rule) {
    if (const char* tz = std::getenv("TZ")) previous_ = tz;
    setenv("TZ", rule, 1);
    tzset();
  }
  ~TimeZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

TEST(PlatformPosixLocalTime, CarriesTheOffsetOfTheTimeZone) {
  const struct {
    const char* Rule;
    int OffsetMinutes;
  } cases[] = {{"MSK-3", 180}, {"EST5", -300}, {"IST-5:30", 330}, {"NPT-5:45", 345}, {"UTC0", 0}};
  const platform::RealClock clock;
  for (const auto& c : cases) {
    const TimeZone zone(c.Rule);
    EXPECT_EQ(clock.Local().UtcOffsetMinutes, c.OffsetMinutes) << c.Rule;
  }
}

}  // namespace
