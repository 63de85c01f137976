#include "platform/TerminationSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t caught = 0;

void Record(int signal) {
  if (caught == 0) caught = signal;
}

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int TerminationSignal() { return caught; }

}  // namespace platform
