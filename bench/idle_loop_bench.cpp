// What the message loop costs while it only waits for a timer: a 6 ms timer (the reply
// timer's period at 115200 baud) ticks on the real clock and the loop blocks between ticks.
// Prints the CPU time as a share of one core and fails when it reaches 1%.
//
// Usage: idle_loop_bench [seconds]   (default 10)
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

constexpr double kMaxCpuPercent = 1.0;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
    return 2;
  }
  platform::RealClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Timer timer{app};
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(6);
  bool done = false;

  const double cpuStartS = ProcessCpuSeconds();
  const int64_t startUs = clock.NowUs();
  backend.PostAt(startUs + int64_t(seconds * 1e6), [&] { done = true; });
  timer.SetEnabled(true);
  while (!done) app.HandleMessage();
  const double wallS = double(clock.NowUs() - startUs) / 1e6;
  const double cpuS = ProcessCpuSeconds() - cpuStartS;

  const double percent = 100.0 * cpuS / wallS;
  std::printf("idle loop: %.2f s wall, %.2f s CPU, %.1f%% of one core, %d ticks\n", wallS, cpuS, percent, ticks);
  return percent < kMaxCpuPercent ? 0 : 1;
}
