#include "app/ctl/commands/Acknowledgement.h"

#include <span>

#include "ft12/Ft12FrameCodec.h"

namespace app {

namespace {

constexpr uint8_t Ft12FunctionMask = 0x0F;
constexpr uint8_t Ft12FunctionAck = 0;
constexpr int ModbusShortestReply = 4;  // address, function, CRC

bool Ft12Acknowledged(std::span<const uint8_t> reply) {
  if (reply.size() == 1) return reply[0] == ft12::SingleCharacter;
  return reply.size() == ft12::FixedLength && reply[0] == ft12::FixedStart && ft12::IsSoundFrame(reply) &&
         (reply[1] & Ft12FunctionMask) == Ft12FunctionAck;
}

}  // namespace

bool LastWriteAcknowledged(const serial::MainState& state, bool ft12) {
  const std::span<const uint8_t> reply(state.RxBuffer.data(), state.RxCount);
  if (ft12) return Ft12Acknowledged(reply);
  // The receive keeps a count only when the CRC was good.
  return reply.size() >= ModbusShortestReply && reply[0] == state.TxBuffer[0] && reply[1] == state.TxBuffer[1];
}

}  // namespace app
