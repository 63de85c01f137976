// A dialog's exchanges run with the port open, and the port is closed again however they end:
// an error that abandons them (a number that does not convert, a file or the trace file that
// cannot be written) leaves no port open behind the error box.
#pragma once

#include "link/Exchange.h"

namespace dialogs {

template <class Sequence>
void WithPortOpen(serial::Exchange& link, Sequence&& sequence) {
  link.OpenPort();
  try {
    sequence();
  } catch (...) {
    link.ClosePort();
    throw;
  }
  link.ClosePort();
}

}  // namespace dialogs
