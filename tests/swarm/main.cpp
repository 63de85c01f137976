// mv90_swarm: the whole program against a hostile simulated line, from one seed.
//   mv90_swarm --seed N [--runs K] [--exchanges E] [--per-protocol P]
// Runs K runs, and more until each protocol has had P exchanges. A run ends at the operator's
// Exit, which it makes for once E exchanges have begun; an ADC series under way then (up to
// 50,000 samples, which the operator cannot stop) runs to its end first, so most runs make
// about E exchanges and one in a series up to E + 50,000 (10 runs of 3000 from seed 42 made
// 272,829). Run k+1 takes the seed that follows run k's, so a failing run replays alone from
// its own seed with the one command printed. The figures of all runs are printed at the end.
#include <cerrno>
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

const char* const kUsage =
    "usage: mv90_swarm [--seed N] [--runs K] [--exchanges E] [--per-protocol P]\n"
    "Runs the whole program against a simulated line of instruments, faults and an operator\n"
    "drawn from the seed N (default 1): K runs (default 1), and more until each protocol has had\n"
    "P exchanges (default 0). A run ends at the operator's Exit, which it makes for once E\n"
    "exchanges (default 3000) have begun; an ADC series under way then runs to its end first\n"
    "(up to 50000 samples). A broken invariant ends the swarm with exit 1 and the command that\n"
    "replays its run; the figures of all runs are printed at the end.\n";

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "mv90_swarm: %s\nTry 'mv90_swarm --help'.\n", why.c_str());
  std::exit(2);
}

// A whole number of the option from min up; the seed also in hex (0x2a).
uint64_t Number(const std::string& option, const std::string& value, uint64_t min) {
  char* end = nullptr;
  errno = 0;
  const uint64_t n = std::strtoull(value.c_str(), &end, option == "--seed" ? 0 : 10);
  if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE || n < min)
    Refuse(option + " needs a whole number from " + std::to_string(min) + ", not '" + value + "'");
  return n;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    long* const count = arg == "--runs"           ? &o.Runs
                        : arg == "--exchanges"    ? &o.Exchanges
                        : arg == "--per-protocol" ? &o.PerProtocol
                                                  : nullptr;
    if (!count && arg != "--seed") Refuse("unknown option " + arg);
    if (i + 1 >= argc) Refuse(arg + " needs a value");
    const std::string value = argv[++i];
    if (count)
      *count = long(Number(arg, value, arg == "--exchanges" ? 1 : 0));
    else
      o.Seed = Number(arg, value, 0);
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
