#include "platform/win32/CommSettings.h"

namespace platform {

// The structure's size, which the serial driver checks.
static_assert(sizeof(DCB) == 28);

DCB DcbFor(const LineSettings& settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = DWORD(settings.Baud);
  dcb.ByteSize = BYTE(settings.DataBits);
  dcb.Parity = settings.Parity == Parity::Even ? EVENPARITY : NOPARITY;
  // With parity on the line, received bytes are checked: an error shows in ClearCommError.
  dcb.fParity = settings.Parity == Parity::Even ? TRUE : FALSE;
  dcb.StopBits = settings.StopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  return dcb;
}

COMMTIMEOUTS CommTimeoutsFor(const Timeouts& timeouts) {
  COMMTIMEOUTS commTimeouts{};
  // The cast takes a negative count modulo 2^32: -1 becomes MAXDWORD.
  commTimeouts.ReadIntervalTimeout = DWORD(timeouts.ReadIntervalMs);
  commTimeouts.ReadTotalTimeoutMultiplier = DWORD(timeouts.ReadTotalMultiplierMs);
  commTimeouts.ReadTotalTimeoutConstant = DWORD(timeouts.ReadTotalConstantMs);
  commTimeouts.WriteTotalTimeoutMultiplier = DWORD(timeouts.WriteTotalMultiplierMs);
  commTimeouts.WriteTotalTimeoutConstant = DWORD(timeouts.WriteTotalConstantMs);
  return commTimeouts;
}

}  // namespace platform
