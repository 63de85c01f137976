// What mv90ctl discover prints: a line or a JSON object for each instrument found, and the
// progress line a person at a terminal watches.
#pragma once

#include <string>

#include "app/ctl/discover/DiscoverSweep.h"

namespace app {

// ADDRESS<TAB>PROTOCOL<TAB>BAUD<TAB>TYPE<TAB>VERSION<TAB>MODEL LINE, without a line end.
std::string FoundLine(const FoundInstrument& found);
std::string FoundJson(const FoundInstrument& found);
// One line of a fixed width, to be written over itself after a carriage return.
std::string ProgressLine(const SweepPosition& at);

}  // namespace app
