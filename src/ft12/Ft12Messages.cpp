#include "ft12/Ft12Messages.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "ft12/Ft12Frame.h"

namespace ft12 {

namespace {

inline constexpr int HeaderAndTrailer = 6;  // 68 L L 68 ... CS 16
inline constexpr int AsduHeader = 6;        // type, qualifier, cause, common address, IOA
inline constexpr int MeasuredValueReplyLength = 26;
inline constexpr int ParameterReadLength = 14;

void PutUint16(serial::MainState& state, int offset, uint16_t value) {
  state.TxBuffer[offset] = uint8_t(value & 0xFF);
  state.TxBuffer[offset + 1] = uint8_t(value >> 8);
}

// Frame header, link fields and ASDU header for a message whose value is valueLength bytes.
void Message(serial::MainState& state, uint8_t address, uint8_t type, uint8_t cause, uint16_t object, int valueLength) {
  const int userLength = 2 + AsduHeader + valueLength;  // C, A, ASDU
  auto& tx = state.TxBuffer;
  tx[0] = VariableStart;
  tx[1] = uint8_t(userLength);
  tx[2] = uint8_t(userLength);
  tx[3] = VariableStart;
  tx[4] = UserData;
  tx[5] = address;
  tx[OffsetType] = type;
  tx[7] = 1;  // one information object, not a sequence
  tx[OffsetCause] = cause;
  tx[OffsetCommonAddress] = address;
  PutUint16(state, OffsetObject, object);
  state.TxLength = uint16_t(userLength + HeaderAndTrailer);
}

// Type, cause, common address and object of the reply are those of the request.
bool RepliesTo(const serial::MainState& state, uint8_t type, uint8_t cause, uint8_t address, uint16_t object) {
  const auto& rx = state.RxBuffer;
  return rx[OffsetType] == type && rx[OffsetCause] == cause && rx[OffsetCommonAddress] == address &&
         DecodeUint16(state, OffsetObject) == object;
}

template <size_t N>
std::array<uint8_t, N> RxBytes(const serial::MainState& state, int offset) {
  std::array<uint8_t, N> bytes{};
  std::copy_n(state.RxBuffer.begin() + offset, N, bytes.begin());
  return bytes;
}

}  // namespace

std::optional<serial::Quantity> ObjectQuantity(uint8_t deviceType, uint16_t object) {
  using Q = serial::Quantity;
  constexpr Q Measured[] = {Q::F,  Q::Ia, Q::Ib, Q::Ic, Q::Ua, Q::Ub, Q::Uc, Q::Pa,
                            Q::Pb, Q::Pc, Q::P,  Q::Qa, Q::Qb, Q::Qc, Q::Q,  Q::K};
  constexpr Q Setpoints[] = {Q::Fmin, Q::Fmax, Q::Imin, Q::Imax, Q::Umin, Q::Umax, Q::Pmin, Q::Pmax, Q::Qmin, Q::Qmax};
  if (object == 2 && deviceType == 'A') return Q::I;
  if (object == 5 && deviceType == 'B') return Q::U;
  if (object >= 1 && object <= 16) return Measured[object - 1];
  if (object >= 51 && object <= 60) return Setpoints[object - 51];
  if (object == 71) return Q::Kt;
  if (object == 72) return Q::Kn;
  return std::nullopt;
}

void FixedFrame(serial::MainState& state, uint8_t control, uint8_t address) {
  auto& tx = state.TxBuffer;
  tx[0] = FixedStart;
  tx[1] = control;
  tx[2] = address;
  state.TxLength = FixedLength;
}

void Interrogation(serial::MainState& state, uint8_t address) {
  Message(state, address, TypeInterrogation, CauseActivation, 0, 1);
  state.TxBuffer[OffsetValue] = InterrogationQualifier;
}

void ObjectRead(serial::MainState& state, uint8_t address, uint16_t object) {
  Message(state, address, TypeRead, CauseRequest, object, 0);
}

void ClockSync(serial::MainState& state, uint8_t address, const platform::LocalTime& time) {
  Message(state, address, TypeClockSync, CauseActivation, 0, TimeLength);
  const auto bytes = EncodeTime(time);
  std::copy(bytes.begin(), bytes.end(), state.TxBuffer.begin() + OffsetValue);
}

void ParameterRead(serial::MainState& state, uint8_t address, uint16_t object) {
  Message(state, address, TypeParameter, CauseParameterRead, object, 0);
}

void ParameterWrite(serial::MainState& state, uint8_t address, uint16_t object, std::span<const uint8_t> value) {
  const size_t n = value.size();
  if (n != 1 && n != 2 && n != 4 && n != UserTextLength)
    throw std::length_error("ParameterWrite value of " + std::to_string(n) + " bytes");
  Message(state, address, TypeParameter, CauseParameterWrite, object, int(n));
  std::copy(value.begin(), value.end(), state.TxBuffer.begin() + OffsetValue);
}

std::array<uint8_t, TimeLength> EncodeTime(const platform::LocalTime& time) {
  const int msInMinute = time.Second * 1000 + time.Millisecond;
  return {uint8_t(msInMinute & 0xFF), uint8_t(msInMinute >> 8), uint8_t(time.Minute),    uint8_t(time.Hour),
          uint8_t(time.Day),          uint8_t(time.Month),      uint8_t(time.Year % 100)};
}

bool MeasuredValueReply(const serial::MainState& state, uint8_t address, uint16_t object) {
  return state.RxCount == MeasuredValueReplyLength &&
         RepliesTo(state, TypeMeasuredFloatWithTime, CauseRequest, address, object);
}

bool ParameterReply(const serial::MainState& state, uint8_t address, uint16_t object) {
  return state.RxCount > ParameterReadLength && RepliesTo(state, TypeParameter, CauseParameterRead, address, object);
}

bool Brought(const serial::MainState& state, int offset, int length) { return state.RxCount >= offset + length; }

std::array<uint8_t, 4> EncodeSingle(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

float DecodeSingle(const serial::MainState& state, int offset) {
  const auto& rx = state.RxBuffer;
  const uint32_t bits = uint32_t(rx[offset]) | uint32_t(rx[offset + 1]) << 8 | uint32_t(rx[offset + 2]) << 16 |
                        uint32_t(rx[offset + 3]) << 24;
  return std::bit_cast<float>(bits);
}

uint16_t DecodeUint16(const serial::MainState& state, int offset) {
  return uint16_t(state.RxBuffer[offset] | state.RxBuffer[offset + 1] << 8);
}

std::array<uint8_t, TimeLength> DecodeTime(const serial::MainState& state, int offset) {
  return RxBytes<TimeLength>(state, offset);
}

std::array<uint8_t, UserTextLength> DecodeUserText(const serial::MainState& state, int offset) {
  return RxBytes<UserTextLength>(state, offset);
}

}  // namespace ft12
