// The FT1.2 link layer over the exchange engine (IEC 60870-5-2, unbalanced mode, the
// program as primary station): the frame completion of Ft12Send (frame count bits,
// checksum, end byte) and the FT1.2 transmit and receive.
#pragma once

#include <cstdint>
#include <span>

#include "ft12/Ft12FrameCodec.h"
#include "link/Exchange.h"
#include "link/MainState.h"

namespace ft12 {

// Completes the frame in TxBuffer[0 .. TxLength - 1]: while FcbState has FCV, toggles its
// FCB and ORs FcbState into the control field; stores the checksum (the 8-bit sum of C, A
// and the user data, whatever the caller stored there before) and the end byte. The summed
// run is taken from TxLength alone, so callers keep L = TxLength - 6. Throws
// std::length_error, changing nothing, when TxLength is shorter than a fixed frame or longer
// than TxBuffer.
void Ft12CompleteFrame(serial::MainState& state);

// The transmit of the exchange engine with the frame completion as its protocol step.
void Ft12Send(serial::Exchange& exchange);
// The receive of the exchange engine: the reply into RxBuffer, handed on whether it is a
// sound frame or not, as each caller tests it.
void Ft12Receive(serial::Exchange& exchange);
// One exchange of the frame in TxBuffer: Ft12Send, WaitReply, Ft12Receive; the bytes the
// reply brought.
std::span<const uint8_t> Ft12RoundTrip(serial::Exchange& exchange);

}  // namespace ft12
