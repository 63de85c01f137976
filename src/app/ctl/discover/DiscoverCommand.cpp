#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ctl/Commands.h"
#include "app/ctl/Json.h"
#include "app/ctl/discover/DiscoverReport.h"
#include "app/ctl/discover/DiscoverSweep.h"
#include "platform/Terminal.h"

namespace app {

namespace {

// What the sweep covers, read from the arguments.
struct DiscoverRequest {
  SweepRange Range;
  bool Json = false;
};

DiscoverRequest ParseDiscover(const CtlOptions& o) {
  const CommandArguments a =
      ParseCommandArguments("discover", o.Arguments, {"--addresses", "--bauds", "--protocols"}, {"--json"}, 0);
  return {ParseSweepRange(a), a.Has("--json")};
}

void CheckDiscover(const CtlOptions& o) { ParseDiscover(o); }

void PrintJson(const std::vector<FoundInstrument>& found) {
  std::vector<std::string> items;
  for (const FoundInstrument& f : found) items.push_back(FoundJson(f));
  std::cout << JsonArray(items) << "\n";
}

void ClearProgress(bool progress) {
  if (progress) std::cerr << "\r" << std::string(ProgressLine({}).size(), ' ') << "\r" << std::flush;
}

// Each line as soon as found; the progress for a person at a terminal, one line written over itself.
SweepObserver Observer(std::vector<FoundInstrument>& found, bool json, bool progress) {
  SweepObserver observer;
  observer.Found = [&found, json, progress](const FoundInstrument& f) {
    found.push_back(f);
    if (json) return;
    ClearProgress(progress);
    std::cout << FoundLine(f) << std::endl;
  };
  if (progress) observer.Probing = [](const SweepPosition& at) { std::cerr << "\r" << ProgressLine(at) << std::flush; };
  return observer;
}

int Discover(CtlSession& s, const CtlOptions& o) {
  const DiscoverRequest request = ParseDiscover(o);
  const std::vector<uint8_t>& addresses = request.Range.Addresses;
  const std::vector<LineSetting> settings = SettingsToTry(s.Form, request.Range);
  const bool json = request.Json;
  const bool progress = platform::StandardErrorIsTerminal();
  const auto found = std::make_shared<std::vector<FoundInstrument>>();
  s.PrintSoFar = [found, json, progress] {
    ClearProgress(progress);
    if (json) PrintJson(*found);
  };
  if (progress)
    std::cerr << "discover: " << addresses.size() << " address(es) at " << settings.size() << " line setting(s), "
              << DurationText(SilentSweepMs(settings, addresses.size())) << " when nothing answers\n";
  Sweep(s.Form, addresses, settings, Observer(*found, json, progress));
  ClearProgress(progress);
  if (json) PrintJson(*found);
  return found->empty() ? ExitNoAnswer : ExitOk;
}

}  // namespace

const CtlCommand DiscoverCommand{
    "discover",
    "  discover [--addresses LIST] [--bauds LIST] [--protocols LIST] [--json]\n"
    "      Sends the identification request to every address of LIST (default 0-255; ranges and\n"
    "      single addresses, as 0-10,17) at every baud rate (default all eight) in each protocol\n"
    "      (ft12,modbus; default both), opening the port once for each baud rate and protocol:\n"
    "      the selected baud rate, 19200 and 9600 first, at each the selected protocol first.\n"
    "      Prints each instrument that answers, at every setting where it does, as\n"
    "      ADDRESS<TAB>PROTOCOL<TAB>BAUD<TAB>TYPE<TAB>VERSION<TAB>MODEL LINE, or with --json as\n"
    "      one JSON array. Exit 0 when it found one, 1 when none. The full sweep lasts\n"
    "      3 min 55.3 s when nothing answers; a terminal on standard error shows its progress.\n",
    CheckDiscover, Discover};

}  // namespace app
