#include "modbus/ModbusRegisters.h"

#include <bit>
#include <stdexcept>

#include "catalog/Instruments.h"

namespace modbus {

namespace {

using serial::Quantity;

constexpr uint16_t SnapshotRegisterShift = 50;

uint8_t High(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Low(uint16_t v) { return uint8_t(v & 0xFF); }

}  // namespace

const char* ObjectName(uint16_t object) {
  switch (object) {
    case ObjectAddress:
      return "address";
    case ObjectBaudCode:
      return "baud rate code";
    case ObjectProtocol:
      return "protocol";
    case ObjectUserText:
      return "user text";
    default:
      // Null rather than an empty string, so a caller must test it before using it as text.
      return nullptr;
  }
}

uint16_t QuantityRegister(Quantity quantity) {
  if (size_t(quantity) >= catalog::Quantities.size()) throw std::invalid_argument("unknown quantity");
  return catalog::Facts(quantity).ModbusRegister;
}

uint16_t SnapshotRegister(Quantity quantity) { return uint16_t(QuantityRegister(quantity) + SnapshotRegisterShift); }

std::optional<Quantity> RegisterQuantity(uint8_t deviceType, uint16_t reg) {
  return catalog::QuantityAtRegister(deviceType, reg);
}

std::optional<Quantity> SnapshotQuantity(uint8_t deviceType, uint16_t reg) {
  // For a register below 50 the subtraction wraps to a large number (10 gives 65496); the lower
  // bound on the next line rejects it. Register 62 gives 12, which is F.
  const auto live = RegisterQuantity(deviceType, uint16_t(reg - SnapshotRegisterShift));
  const bool measured = reg > RegisterSnapshotNumber && live && *live <= Quantity::K;
  return measured ? live : std::nullopt;
}

float DecodeFloat(const uint8_t* frame, int offset) {
  const uint8_t* b = frame + offset;
  // Each byte is widened before its shift, so the top byte cannot overflow a signed int. The bytes
  // 00 00 80 3F give 0x3F800000, which is 1.0.
  return std::bit_cast<float>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void EncodeFloat(uint8_t* frame, int offset, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) frame[offset + k] = uint8_t(bits >> (8 * k));
}

uint16_t DecodeStatus(const uint8_t* frame, int offset) { return uint16_t(frame[offset] << 8 | frame[offset + 1]); }

Identification DecodeIdentification(const uint8_t* frame, int offset) { return {frame[offset], frame[offset + 1]}; }

uint16_t DecodeSnapshotNumber(const uint8_t* frame, int offset) {
  // The reverse of the status word's order: bytes 34 12 give 0x1234 here.
  return uint16_t(frame[offset] | frame[offset + 1] << 8);
}

void EncodeSnapshotNumber(uint8_t* frame, int offset, uint16_t number) {
  frame[offset] = Low(number);
  frame[offset + 1] = High(number);
}

}  // namespace modbus
