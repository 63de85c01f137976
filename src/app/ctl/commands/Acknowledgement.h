// Whether the instrument acknowledged the write whose reply was the last one received.
#pragma once

#include "link/MainState.h"

namespace app {

// FT1.2: the single character E5, or a fixed-length frame with the function "ACK" (a
// refusal comes back as user data with a negative cause). Modbus: a sound reply from the
// address written to, with the function of the request (an exception sets its top bit).
// No reply is no acknowledgement.
bool LastWriteAcknowledged(const serial::MainState& state, bool ft12);

}  // namespace app
