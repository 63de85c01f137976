// The serial ports of the system the program is built for: the list the port selector
// offers and the opener for the name chosen from it. Each system's folder defines these.
#pragma once

#include <memory>

#include "platform/Clock.h"
#include "platform/PortList.h"
#include "platform/SerialPort.h"

namespace platform {

// Linux: the serial devices and the ports of MV90_PORTS; Windows: the spooler's COM ports.
PortChoice ListSystemPorts();

// Opens the system's serial ports; their waits go through clock.
std::unique_ptr<PortOpener> MakeSystemPortOpener(Clock& clock);

}  // namespace platform
