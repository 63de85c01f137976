#include "modbus/ModbusRegisters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace modbus {

namespace {

using serial::Quantity;

uint8_t High(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Low(uint16_t v) { return uint8_t(v & 0xFF); }

}  // namespace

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

std::optional<uint8_t> BaudCode(int baud) {
  constexpr std::array<int, 8> rates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (size_t k = 0; k < rates.size(); ++k)
    if (rates[k] == baud) return uint8_t(k + 4);
  return std::nullopt;
}

void ReadInputRegisters(serial::MainState& state, uint8_t address, uint16_t start, uint16_t count) {
  auto& tx = state.TxBuffer;
  tx[0] = address;
  tx[1] = FunctionReadInputRegisters;
  tx[2] = High(start);
  tx[3] = Low(start);
  tx[4] = High(count);
  tx[5] = Low(count);
  state.TxLength = 8;
}

void FloatWrite(serial::MainState& state, uint8_t address, uint16_t reg, float value) {
  auto& tx = state.TxBuffer;
  tx[0] = address;
  tx[1] = FunctionWriteMultipleRegisters;
  tx[2] = High(reg);
  tx[3] = Low(reg);
  tx[4] = 0x00;  // register count 2
  tx[5] = 0x02;
  tx[6] = 0x04;  // byte count
  EncodeFloat(tx.data(), 7, value);
  state.TxLength = 13;
}

void ObjectWrite(serial::MainState& state, uint8_t address, uint16_t object, std::span<const uint8_t> bytes) {
  auto& tx = state.TxBuffer;
  if (bytes.size() + 12 > tx.size()) throw std::length_error("object data too long for one frame");
  const auto n = uint8_t(bytes.size());
  tx[0] = address;
  tx[1] = FunctionObjectWrite;
  tx[2] = n;
  tx[3] = tx[4] = tx[5] = tx[6] = 0x00;
  tx[7] = Low(object);
  tx[8] = High(object);
  tx[9] = n;
  std::copy(bytes.begin(), bytes.end(), tx.begin() + 10);
  state.TxLength = uint16_t(12 + n);
}

void ModbusObjectRead(serial::MainState& state, uint8_t address, uint16_t object) {
  auto& tx = state.TxBuffer;
  tx[0] = address;
  tx[1] = FunctionObjectRead;
  tx[2] = tx[3] = tx[4] = tx[5] = tx[6] = 0x00;
  tx[7] = Low(object);
  tx[8] = High(object);
  tx[9] = 0x00;
  state.TxLength = 12;
}

void SnapshotCommand(serial::MainState& state, uint16_t number) {
  auto& tx = state.TxBuffer;
  tx[0] = BroadcastAddress;
  tx[1] = FunctionWriteMultipleRegisters;
  tx[2] = High(RegisterSnapshotNumber);
  tx[3] = Low(RegisterSnapshotNumber);
  tx[4] = 0x00;  // register count 1
  tx[5] = 0x01;
  tx[6] = 0x02;  // byte count
  EncodeSnapshotNumber(tx.data(), 7, number);
  state.TxLength = 11;
}

}  // namespace modbus
