// The line settings and time-outs of a port as the Win32 serial API takes them.
#pragma once

#include <windows.h>

#include "platform/SerialPort.h"

namespace platform {

// A DCB of zeros with only its length, the baud rate, the data bits, the parity and the stop
// bits set, and parity checking (fParity) with even parity: no flow control, DTR and RTS
// disabled, no error replacement, no special characters.
DCB DcbFor(const LineSettings& settings);

// The time-outs field for field, in milliseconds.
COMMTIMEOUTS CommTimeoutsFor(const Timeouts& timeouts);

}  // namespace platform
