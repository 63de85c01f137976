// The FT1.2 poll cycle: a ring of six steps (link start, class 2 data, interrogation,
// measured values, parameters, clock) that runs while ExchangeRunning is set and shows
// everything it reads on the measurement panel.
#pragma once

#include <cstdint>

#include "link/Exchange.h"
#include "link/Panel.h"

namespace ft12 {

// Until ExchangeRunning is found clear at the top of a turn (or inside step 1): process
// the pending messages, run the step of PollStep. Ends with StopExchange, or returns with the
// port open when StartPending is found set after the messages.
void Ft12PollCycle(serial::Exchange& exchange, serial::Panel& panel);
// The cycle from its link start, as every run of the poll begins.
void Ft12PollFromLinkStart(serial::Exchange& exchange, serial::Panel& panel);

// Step 0: ResetLink and LinkStatusRequest without frame count, then Class1Request with FCB 1.
void PollLinkStart(serial::Exchange& exchange);
// Step 1: Class2Request until two data frames have come, showing their values; then one
// more Class2Request that repeats the FCB of the one before.
void PollClass2Data(serial::Exchange& exchange, serial::Panel& panel);
// Step 2: Interrogation and three Class2Requests.
void PollInterrogation(serial::Exchange& exchange);
// Step 3: one ObjectRead per call along the type's list.
void PollMeasuredValue(serial::Exchange& exchange, serial::Panel& panel);
// Step 4: one ParameterRead per call along the type's list, which ends with the user text.
void PollParameter(serial::Exchange& exchange, serial::Panel& panel);
// Step 5: ClockSync from the program's clock, then Class1Request for the instrument's clock.
void PollClock(serial::Exchange& exchange, serial::Panel& panel);

}  // namespace ft12
