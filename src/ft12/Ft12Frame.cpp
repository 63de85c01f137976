#include "ft12/Ft12Frame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ft12/Ft12FrameCodec.h"

namespace ft12 {

namespace {

// Toggles the frame count bit and ORs the whole state into C, while frame counting is on.
void ApplyFrameCount(serial::MainState& state, uint8_t& control) {
  if ((state.FcbState & ControlFcv) == 0) return;
  state.FcbState ^= ControlFcb;
  control |= state.FcbState;
}

}  // namespace

void Ft12CompleteFrame(serial::MainState& state) {
  auto& tx = state.TxBuffer;
  const int length = state.TxLength;
  // Nothing goes out that is not a whole frame within TxBuffer: the transmit is abandoned.
  if (length < FixedLength || length > int(tx.size()))
    throw std::length_error("FT1.2 frame of " + std::to_string(length) + " bytes");
  // C, then A and the user data of a variable frame, stand before the checksum and the end byte.
  const int control = tx[0] == FixedStart ? 1 : 4;
  ApplyFrameCount(state, tx[size_t(control)]);
  const auto summed = size_t(std::max(0, length - 2 - control));
  tx[size_t(length) - 2] = Checksum(std::span(tx).subspan(size_t(control), summed));
  tx[size_t(length) - 1] = EndByte;
}

void Ft12Send(serial::Exchange& exchange) { exchange.Transmit(Ft12CompleteFrame); }

void Ft12Receive(serial::Exchange& exchange) { exchange.Receive({IsSoundFrame, true}); }

std::span<const uint8_t> Ft12RoundTrip(serial::Exchange& exchange) {
  Ft12Send(exchange);
  exchange.WaitReply();
  Ft12Receive(exchange);
  return exchange.Reply();
}

}  // namespace ft12
