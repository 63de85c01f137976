/*
 * The handler does nothing but store a signal number in one static variable, which callers poll
 * through TerminationSignal().
 */
#include "platform/TerminationSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t caught = 0;

void Record(int signal) {
  // A later signal leaves the first number in place.
  if (caught == 0) caught = signal;
}

}  // namespace

void CatchTerminationSignals() {
  std::signal(SIGINT, Record);
  std::signal(SIGTERM, Record);
}

int TerminationSignal() { return caught; }

}  // namespace platform
