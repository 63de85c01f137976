// The requests to end the program that come from outside it (SIGINT from Ctrl+C, SIGTERM from
// kill or a service manager), recorded instead of ending the process at once, so that the
// program can end as its Exit button ends it: the trace written out, the port closed. The C
// library's signals, the same on every system.
#pragma once

namespace platform {

// From now on SIGINT and SIGTERM are recorded, not acted on.
void CatchTerminationSignals();
// The number of the first such signal caught, or 0.
int TerminationSignal();

}  // namespace platform
