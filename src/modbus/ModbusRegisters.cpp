#include "modbus/ModbusRegisters.h"

#include <bit>
#include <stdexcept>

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
      return nullptr;
  }
}

uint16_t QuantityRegister(Quantity quantity) {
  switch (quantity) {
    case Quantity::F:
      return 12;
    case Quantity::I:
    case Quantity::Ia:
      return 14;
    case Quantity::Ib:
      return 16;
    case Quantity::Ic:
      return 18;
    case Quantity::U:
    case Quantity::Ua:
      return 20;
    case Quantity::Ub:
      return 22;
    case Quantity::Uc:
      return 24;
    case Quantity::Pa:
      return 26;
    case Quantity::Pb:
      return 28;
    case Quantity::Pc:
      return 30;
    case Quantity::P:
      return 32;
    case Quantity::Qa:
      return 34;
    case Quantity::Qb:
      return 36;
    case Quantity::Qc:
      return 38;
    case Quantity::Q:
      return 40;
    case Quantity::K:
      return 42;
    case Quantity::Kt:
      return RegisterKt;
    case Quantity::Kn:
      return RegisterKn;
    case Quantity::Fmin:
      return 110;
    case Quantity::Fmax:
      return 112;
    case Quantity::Imin:
      return 114;
    case Quantity::Imax:
      return 116;
    case Quantity::Umin:
      return 118;
    case Quantity::Umax:
      return 120;
    case Quantity::Pmin:
      return 122;
    case Quantity::Pmax:
      return 124;
    case Quantity::Qmin:
      return 126;
    case Quantity::Qmax:
      return 128;
  }
  throw std::invalid_argument("unknown quantity");
}

uint16_t SnapshotRegister(Quantity quantity) { return uint16_t(QuantityRegister(quantity) + SnapshotRegisterShift); }

std::optional<Quantity> RegisterQuantity(uint8_t deviceType, uint16_t reg) {
  if (deviceType == 'A' && reg == QuantityRegister(Quantity::I)) return Quantity::I;
  if (deviceType == 'B' && reg == QuantityRegister(Quantity::U)) return Quantity::U;
  // From F on, past I and U, which share the registers of Ia and Ua.
  for (int q = int(Quantity::F); q <= int(Quantity::Kn); ++q)
    if (QuantityRegister(Quantity(q)) == reg) return Quantity(q);
  return std::nullopt;
}

std::optional<Quantity> SnapshotQuantity(uint8_t deviceType, uint16_t reg) {
  const auto live = RegisterQuantity(deviceType, uint16_t(reg - SnapshotRegisterShift));
  const bool measured = reg > RegisterSnapshotNumber && live && *live <= Quantity::K;
  return measured ? live : std::nullopt;
}

float DecodeFloat(const uint8_t* frame, int offset) {
  const uint8_t* b = frame + offset;
  return std::bit_cast<float>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void EncodeFloat(uint8_t* frame, int offset, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) frame[offset + k] = uint8_t(bits >> (8 * k));
}

uint16_t DecodeStatus(const uint8_t* frame, int offset) { return uint16_t(frame[offset] << 8 | frame[offset + 1]); }

Identification DecodeIdentification(const uint8_t* frame, int offset) { return {frame[offset], frame[offset + 1]}; }

uint16_t DecodeSnapshotNumber(const uint8_t* frame, int offset) {
  return uint16_t(frame[offset] | frame[offset + 1] << 8);
}

void EncodeSnapshotNumber(uint8_t* frame, int offset, uint16_t number) {
  frame[offset] = Low(number);
  frame[offset + 1] = High(number);
}

}  // namespace modbus
