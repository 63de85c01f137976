#include "ft12/Ft12FrameCodec.h"

#include <numeric>

namespace ft12 {

namespace {

constexpr uint8_t FunctionMask = 0x0F;
constexpr uint8_t FunctionAck = 0;

}  // namespace

// The sum runs in unsigned and keeps its low byte: F0 and 20 add up to 110, which gives 10.
uint8_t Checksum(std::span<const uint8_t> summed) { return uint8_t(std::accumulate(summed.begin(), summed.end(), 0u)); }

uint16_t FixedFrame(std::span<uint8_t> frame, uint8_t control, uint8_t address) {
  frame[0] = FixedStart;
  frame[1] = control;
  frame[2] = address;
  return FixedLength;
}

std::optional<VariableFrame> DecodeVariableFrame(std::span<const uint8_t> bytes) {
  // At least C and A between the header and the trailer.
  if (bytes.size() < VariableOverhead + 2) return std::nullopt;
  const uint8_t length = bytes[1];
  if (bytes[0] != VariableStart || bytes[3] != VariableStart || bytes[2] != length) return std::nullopt;
  // The size is matched to L before L bytes are taken, so the spans below stay within the bytes.
  if (bytes.size() != size_t(length) + VariableOverhead || bytes.back() != EndByte) return std::nullopt;
  const std::span<const uint8_t> summed = bytes.subspan(4, length);
  if (Checksum(summed) != bytes[bytes.size() - 2]) return std::nullopt;
  return VariableFrame{summed[0], summed[1], summed.subspan(2)};
}

bool IsSoundFrame(std::span<const uint8_t> bytes) {
  if (bytes.size() == 1) return bytes[0] == SingleCharacter;
  if (bytes.size() == FixedLength)
    return bytes[0] == FixedStart && bytes[3] == Checksum(bytes.subspan(1, 2)) && bytes[4] == EndByte;
  return DecodeVariableFrame(bytes).has_value();
}

bool BeginsVariableFrame(std::span<const uint8_t> bytes) { return !bytes.empty() && bytes[0] == VariableStart; }

bool AcknowledgesWrite(std::span<const uint8_t> reply) {
  if (reply.size() == 1) return reply[0] == SingleCharacter;
  return reply.size() == FixedLength && reply[0] == FixedStart && IsSoundFrame(reply) &&
         (reply[1] & FunctionMask) == FunctionAck;
}

}  // namespace ft12
