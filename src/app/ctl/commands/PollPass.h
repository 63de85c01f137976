// One poll pass as the user runs it, for what a command must read from the instrument:
// Start at the main window's selections, Stop once one whole pass has run.
#pragma once

#include <cstdint>

#include "app/ctl/CtlSession.h"
#include "shell/PassRecord.h"

namespace app {

struct PassReading {
  bool Found = false;  // an instrument answered the identification
  uint8_t DeviceType = 0;
  uint8_t DeviceVersion = 0;
  shell::PassValues Values;  // what the valid replies of the pass brought
};

inline constexpr int PassLimitS = 30;

// When no instrument answers, the search dialog is left at once. A pass that has not ended
// after PassLimitS (replies that stop coming) is stopped; what it read stands.
PassReading ReadOnePass(CtlSession& s);

}  // namespace app
