/*
 * Registers the timer with the application for its lifetime and tracks when its next tick falls
 * due.
 */
#include "ui/Timer.h"

#include "ui/Application.h"

namespace ui {

Timer::Timer(Application& app) : app_(app) { app_.AddTimer(this); }

Timer::~Timer() { app_.RemoveTimer(this); }

void Timer::SetInterval(int ms) {
  intervalMs_ = ms;
  if (enabled_) Restart();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_) Restart();
}

void Timer::Restart() { dueUs_ = app_.Clock().NowUs() + int64_t{intervalMs_} * 1000; }

bool Timer::TakeDueTick(int64_t nowUs) {
  if (!enabled_ || intervalMs_ <= 0 || nowUs < dueUs_) return false;
  const int64_t periodUs = int64_t{intervalMs_} * 1000;
  // Skips missed periods but keeps the phase: period 1000, due 5000, now 7300 gives 5000 + 3 *
  // 1000 = 8000.
  dueUs_ += ((nowUs - dueUs_) / periodUs + 1) * periodUs;
  return true;
}

}  // namespace ui
