// The real clock on Windows: the performance counter, the local time of the PC, and sleeps
// at the system timer's finest period.
#include <windows.h>

#include "platform/Clock.h"

namespace platform {
namespace {

constexpr UINT kTimerPeriodMs = 1;

int64_t CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Windows counts the bias the other way round: UTC = local time + bias.
int UtcOffsetMinutes() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return -int(bias);
}

}  // namespace

RealClock::RealClock() { timeBeginPeriod(kTimerPeriodMs); }

RealClock::~RealClock() { timeEndPeriod(kTimerPeriodMs); }

int64_t RealClock::NowUs() const {
  static const int64_t frequency = CounterFrequency();
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Whole seconds first, so the product cannot overflow however long the PC has run.
  return counter.QuadPart / frequency * 1000000 + counter.QuadPart % frequency * 1000000 / frequency;
}

LocalTime RealClock::Local() const {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, UtcOffsetMinutes()};
}

void RealClock::SleepUntilUs(int64_t deadlineUs) {
  for (int64_t waitUs = deadlineUs - NowUs(); waitUs > 0; waitUs = deadlineUs - NowUs()) {
    Sleep(DWORD((waitUs + 999) / 1000));
  }
}

}  // namespace platform
