// What the message loop costs while it only waits for a timer: a 6 ms timer (the reply
// timer's period at 115200 baud) ticks on the real clock and the loop blocks between ticks.
// Two peers run in the same process for scale: a bare sleep that wakes every 6 ms with no
// loop at all (what the operating system charges for the wake-ups alone), and a loop that
// spins on ProcessMessages as a wait without blocking would. Fails when the loop's own
// cost, above the bare wake-ups, reaches 1% of one core.
//
// Usage: idle_loop_bench [seconds]   (default 10)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

constexpr double kMaxLoopPercent = 1.0;
constexpr int kIntervalMs = 6;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// CPU share of one core, in percent, that body uses over the given wall time.
double CpuPercent(platform::Clock& clock, double seconds, const std::function<void(int64_t endUs)>& body) {
  const double cpuStart = ProcessCpuSeconds();
  const int64_t startUs = clock.NowUs();
  body(startUs + int64_t(seconds * 1e6));
  const double wall = double(clock.NowUs() - startUs) / 1e6;
  return 100.0 * (ProcessCpuSeconds() - cpuStart) / wall;
}

// Runs the application's loop with a 6 ms timer until endUs; spinning processes messages
// without ever blocking.
double LoopPercent(platform::RealClock& clock, double seconds, bool spinning, int& ticks) {
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Timer timer{app};
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(kIntervalMs);
  return CpuPercent(clock, seconds, [&](int64_t endUs) {
    timer.SetEnabled(true);
    while (clock.NowUs() < endUs) spinning ? app.ProcessMessages() : app.HandleMessage();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
    return 2;
  }
  platform::RealClock clock;
  int ticks = 0;
  int spinTicks = 0;
  const double loop = LoopPercent(clock, seconds, false, ticks);
  const double bare = CpuPercent(clock, seconds, [&](int64_t endUs) {
    for (int64_t due = clock.NowUs() + kIntervalMs * 1000; due < endUs; due += kIntervalMs * 1000)
      clock.SleepUntilUs(due);
  });
  const double spin = LoopPercent(clock, seconds / 10, true, spinTicks);
  std::printf("idle loop:   %5.1f%% of one core over %.0f s (%d ticks)\n", loop, seconds, ticks);
  std::printf("bare sleeps: %5.1f%% (the wake-ups alone, no loop)\n", bare);
  std::printf("spin loop:   %5.1f%% (a wait that does not block)\n", spin);
  std::printf("loop's own cost: %.2f%% of one core (limit %.1f%%)\n", loop - bare, kMaxLoopPercent);
  return loop - bare < kMaxLoopPercent ? 0 : 1;
}
