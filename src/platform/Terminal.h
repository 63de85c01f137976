// Whether a standard stream reaches a person at a terminal, or a file, a pipe or nothing, so
// that a program shows its running progress only where someone watches it.
#pragma once

namespace platform {

// True when standard error is a terminal (a POSIX tty, a Windows console).
bool StandardErrorIsTerminal();

}  // namespace platform
