// mv90_swarm: the whole program against a hostile simulated line, from one seed.
//   mv90_swarm --seed N [--runs K] [--exchanges E] [--per-protocol P]
// Runs K runs of about E exchanges each, and more until each protocol has had P exchanges;
// run k+1 takes the seed that follows run k's, so a failing run replays alone from its own
// seed with the one command printed. The figures of all runs are printed at the end.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Run.h"
#include "Violation.h"
#include "ui/headless/HeadlessBackend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif
#include <csignal>

namespace {

struct Options {
  uint64_t Seed = 1;
  long Runs = 1;
  long Exchanges = 3000;
  long PerProtocol = 0;
  long MaxRuns = 5000;  // bound on the runs that --per-protocol may add
};

// The replay command of the run in progress, for the crash handlers.
char replay[512];

void PrintReplay() { std::fputs(replay, stderr); }

extern "C" void OnFatalSignal(int signal) {
  PrintReplay();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WatchForCrashes() {
  for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGILL}) std::signal(s, OnFatalSignal);
#ifdef SIGBUS  // POSIX only
  std::signal(SIGBUS, OnFatalSignal);
#endif
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(PrintReplay);
#endif
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const char* value = argv[i + 1];
    if (arg == "--seed")
      o.Seed = std::strtoull(value, nullptr, 0);
    else if (arg == "--runs")
      o.Runs = std::atol(value);
    else if (arg == "--exchanges")
      o.Exchanges = std::atol(value);
    else if (arg == "--per-protocol")
      o.PerProtocol = std::atol(value);
    else {
      std::fprintf(stderr, "usage: %s --seed N [--runs K] [--exchanges E] [--per-protocol P]\n", argv[0]);
      std::exit(2);
    }
  }
  return o;
}

// A folder of this process's own under the system's temporary folder.
std::filesystem::path MakeScratch(uint64_t seed) {
  const auto base = std::filesystem::temp_directory_path();
  for (int n = 0;; ++n) {
    const auto path = base / ("mv90-swarm-" + std::to_string(seed) + "-" + std::to_string(n));
    if (std::filesystem::create_directory(path)) return path;
  }
}

bool Enough(const Options& o, const swarm::Figures& all) {
  if (all.Runs < o.Runs) return false;
  return all.Runs >= o.MaxRuns || (all.Ft12Exchanges >= o.PerProtocol && all.ModbusExchanges >= o.PerProtocol);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  WatchForCrashes();
  const auto scratch = MakeScratch(o.Seed);
  swarm::Figures all;
  uint64_t seed = o.Seed;
  int code = 0;
  for (; !Enough(o, all); seed = swarm::NextRunSeed(seed)) {
    std::snprintf(replay, sizeof replay,
                  "swarm run %ld, seed %" PRIu64 "; replay: %s --seed %" PRIu64 " --exchanges %ld\n", all.Runs, seed,
                  argv[0], seed, o.Exchanges);
    try {
      all.Add(swarm::Run(seed, o.Exchanges, scratch / std::to_string(seed)).Go());
      continue;
    } catch (const swarm::Violation& v) {
      std::fprintf(stderr, "VIOLATION: %s\n", v.What.c_str());
    } catch (const ui::HeadlessStall& stall) {
      std::fprintf(stderr, "VIOLATION: stall: %s\n", stall.What.c_str());
    }
    ++all.Violations;
    ++all.Runs;
    std::fflush(stdout);
    PrintReplay();
    code = 1;
    break;
  }
  std::filesystem::remove_all(scratch);
  all.Print(o.Seed);
  return code;
}
