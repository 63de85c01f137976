// The sweep of mv90ctl discover: at each line setting in turn, the port opened once, the
// identification request of that protocol sent to every address as the program sends it,
// the port closed again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ctl/CtlOptions.h"
#include "app/ctl/discover/DiscoverPlan.h"
#include "shell/FormMain.h"

namespace app {

struct FoundInstrument {
  uint8_t Address;
  LineSetting Setting;
  uint8_t Type;
  uint8_t Version;
};

// Where the sweep stands as it sends the next request.
struct SweepPosition {
  LineSetting Setting;
  uint8_t Address;
  size_t Sent;   // requests sent before this one
  size_t Total;  // requests of the whole sweep
  size_t Found;
  int64_t LeftMs;  // what the rest of the sweep lasts when nothing answers, this request included
};

struct SweepObserver {
  std::function<void(const SweepPosition&)> Probing;  // may be empty
  std::function<void(const FoundInstrument&)> Found;
};

// What discover and site read cover: --addresses (default 0-255), --bauds (default all eight)
// and --protocols (default both). Throws std::invalid_argument naming the option.
struct SweepRange {
  std::vector<uint8_t> Addresses;
  std::vector<int> Bauds;
  std::vector<Protocol> Protocols;
};
SweepRange ParseSweepRange(const CommandArguments& arguments);
// The range's settings in the order of OrderSettings, from the main window's selections.
std::vector<LineSetting> SettingsToTry(shell::TFormMain& form, const SweepRange& range);

// Selects the setting in the main window's baud rate and protocol selectors, as the user
// would pick them; selecting an item from code runs no change handler.
void SelectSetting(shell::TFormMain& form, const LineSetting& setting);

// Selects each setting in the main window's baud rate and protocol selectors and probes the
// addresses there. An instrument is reported at every setting where it answers with a known type.
void Sweep(shell::TFormMain& form, const std::vector<uint8_t>& addresses, const std::vector<LineSetting>& settings,
           const SweepObserver& observer);

}  // namespace app
