/*
 * Builds request frames and takes typed values out of replies. Each builder has Message lay down
 * the frame and ASDU headers, then copies its value, if it has one, in at OffsetValue. Replies
 * pass through DecodeVariableFrame and AsduOf before their type, addresses or other fields are
 * matched, so a damaged frame gives no value. Decoded elements are views of the reply bytes and
 * must be used before that buffer is filled again.
 */
#include "ft12/Ft12Messages.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "ft12/Ft12FrameCodec.h"

namespace ft12 {

namespace {

inline constexpr int AsduHeader = 6;  // type, qualifier, cause, common address, IOA
inline constexpr size_t MeasuredValueReplyLength = 26;
inline constexpr size_t Class2ObjectLength = 10;  // IOA, single, quality, three-byte time
// The low seven bits of the qualifier count the objects; the top bit is the sequence flag and must
// not enter the count.
inline constexpr uint8_t QualifierCount = 0x7F;

uint16_t Le16(uint8_t low, uint8_t high) { return uint16_t(low | high << 8); }

// Frame header, link fields and ASDU header for a message whose value is valueLength bytes.
uint16_t Message(std::span<uint8_t> tx, uint8_t address, uint8_t type, uint8_t cause, uint16_t object,
                 size_t valueLength) {
  // L counts C, A and the ASDU, but not the overhead. A read without a value has L = 8 and a full
  // length of 14; the longest write, 32 bytes, has L = 40 and 46 in all, so L fits its byte. The
  // frame must have room for the full length.
  const auto userLength = uint8_t(2 + AsduHeader + valueLength);  // C, A, ASDU
  tx[0] = VariableStart;
  tx[1] = userLength;
  tx[2] = userLength;
  tx[3] = VariableStart;
  // The frame count bits are left clear here; Ft12Send adds them when frame counting is on.
  tx[4] = UserData;
  tx[5] = address;
  tx[OffsetType] = type;
  tx[7] = 1;  // one information object, not a sequence
  tx[OffsetCause] = cause;
  tx[OffsetCommonAddress] = address;
  // The object address travels low byte first: 300, or 012C hex, goes out as 2C 01.
  tx[OffsetObject] = uint8_t(object & 0xFF);
  tx[OffsetObject + 1] = uint8_t(object >> 8);
  return uint16_t(userLength + VariableOverhead);
}

// The ASDU of a sound reply when it is of this type and cause, from this common address and
// about this object.
std::optional<Asdu> Answering(std::span<const uint8_t> reply, uint8_t type, uint8_t cause, uint8_t address,
                              uint16_t object) {
  const auto asdu = DecodeAsdu(reply);
  // The cause is compared as a whole byte, so a reply with the negative or test bit set does not
  // match: 47 hex is not taken for confirmation 7.
  if (!asdu || asdu->Type != type || asdu->Cause != cause || asdu->CommonAddress != address || asdu->Object != object)
    return std::nullopt;
  return asdu;
}

}  // namespace

uint16_t Interrogation(std::span<uint8_t> frame, uint8_t address) {
  const uint16_t length = Message(frame, address, TypeInterrogation, CauseActivation, ObjectStation, 1);
  frame[OffsetValue] = InterrogationQualifier;
  return length;
}

uint16_t ObjectRead(std::span<uint8_t> frame, uint8_t address, uint16_t object) {
  return Message(frame, address, TypeRead, CauseRequest, object, 0);
}

uint16_t ClockSync(std::span<uint8_t> frame, uint8_t address, const platform::LocalTime& time) {
  const uint16_t length = Message(frame, address, TypeClockSync, CauseActivation, ObjectStation, TimeLength);
  const Time bytes = EncodeTime(time);
  std::copy(bytes.begin(), bytes.end(), frame.begin() + OffsetValue);
  return length;
}

uint16_t ParameterRead(std::span<uint8_t> frame, uint8_t address, uint16_t object) {
  return Message(frame, address, TypeParameter, CauseParameterRead, object, 0);
}

uint16_t ParameterWrite(std::span<uint8_t> frame, uint8_t address, uint16_t object, std::span<const uint8_t> value) {
  const size_t n = value.size();
  // The length is checked before Message runs, so a refused value leaves the frame untouched.
  if (n != 1 && n != 2 && n != 4 && n != UserTextLength)
    throw std::length_error("ParameterWrite value of " + std::to_string(n) + " bytes");
  const uint16_t length = Message(frame, address, TypeParameter, CauseParameterWrite, object, n);
  std::copy(value.begin(), value.end(), frame.begin() + OffsetValue);
  return length;
}

Time EncodeTime(const platform::LocalTime& time) {
  // Seconds and milliseconds share one 16-bit number: 59 s 999 ms is 59999, or EA5F hex, sent as
  // 5F EA.
  const int msInMinute = time.Second * 1000 + time.Millisecond;
  return {uint8_t(msInMinute & 0xFF), uint8_t(msInMinute >> 8), uint8_t(time.Minute),    uint8_t(time.Hour),
          uint8_t(time.Day),          uint8_t(time.Month),      uint8_t(time.Year % 100)};
}

platform::LocalTime DecodeTime(const Time& time) {
  constexpr uint8_t MinuteBits = 0x7F;  // the top bit is a flag
  const int msInMinute = time[0] | time[1] << 8;
  platform::LocalTime t;
  // The century is not transmitted, so 2000 is assumed: 25 becomes 2025, and an encoded 1999 would
  // come back as 2099.
  t.Year = 2000 + time[6];
  t.Month = time[5];
  t.Day = time[4];
  t.Hour = time[3];
  t.Minute = time[2] & MinuteBits;
  t.Second = msInMinute / 1000;
  t.Millisecond = msInMinute % 1000;
  return t;
}

std::array<uint8_t, 4> EncodeSingle(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  // 1.0 has the bits 3F800000 and goes out as 00 00 80 3F; SingleAt puts them together again in
  // the same order.
  return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

std::optional<Asdu> DecodeAsdu(std::span<const uint8_t> reply) {
  const auto frame = DecodeVariableFrame(reply);
  return frame ? AsduOf(frame->UserData) : std::nullopt;
}

std::optional<Asdu> AsduOf(std::span<const uint8_t> a) {
  // This check lets the six header bytes be indexed below; exactly six bytes give an ASDU with
  // empty elements.
  if (a.size() < AsduHeader) return std::nullopt;
  return Asdu{a[0], a[1], a[2], a[3], Le16(a[4], a[5]), a.subspan(AsduHeader)};
}

std::optional<float> MeasuredValueReply(std::span<const uint8_t> reply, uint8_t address, uint16_t object) {
  // The 26 bytes are 6 of frame overhead, C and A, 6 of ASDU header, a 4-byte single, a quality
  // byte and a 7-byte time.
  if (reply.size() != MeasuredValueReplyLength) return std::nullopt;
  const auto asdu = Answering(reply, TypeMeasuredFloatWithTime, CauseRequest, address, object);
  return asdu ? SingleAt(asdu->Elements, 0) : std::nullopt;
}

std::optional<std::span<const uint8_t>> ParameterReply(std::span<const uint8_t> reply, uint8_t address,
                                                       uint16_t object) {
  const auto asdu = Answering(reply, TypeParameter, CauseParameterRead, address, object);
  // A reply that matches but holds no value counts as no answer, so a caller that gets a span can
  // rely on at least one byte.
  if (!asdu || asdu->Elements.empty()) return std::nullopt;
  return asdu->Elements;
}

std::optional<Asdu> Class2Data(std::span<const uint8_t> reply, uint8_t address) {
  const auto asdu = DecodeAsdu(reply);
  // Neither cause nor object is tested here, so periodic and spontaneous data both pass;
  // Class2Object tells which objects came.
  if (!asdu || asdu->Type != TypeMeasuredFloatTime24 || asdu->CommonAddress != address) return std::nullopt;
  return asdu;
}

std::optional<float> Class2Value(const Asdu& data, size_t k) {
  // The elements start after the first object's address, so the k-th single stands 10 k
  // bytes in; the qualifier says how many objects the frame carries.
  if (k >= size_t(data.Qualifier & QualifierCount)) return std::nullopt;
  return SingleAt(data.Elements, Class2ObjectLength * k);
}

std::optional<Time> ClockReply(std::span<const uint8_t> reply, uint8_t address) {
  const auto asdu = Answering(reply, TypeClockSync, CauseActivationConfirmation, address, ObjectStation);
  return asdu ? BytesAt<TimeLength>(asdu->Elements, 0) : std::nullopt;
}

std::optional<float> SingleAt(std::span<const uint8_t> bytes, size_t offset) {
  const auto b = BytesAt<4>(bytes, offset);
  if (!b) return std::nullopt;
  // Each byte is widened to 32 unsigned bits before its shift, because a shift by 24 in int could
  // reach the sign bit.
  return std::bit_cast<float>(uint32_t((*b)[0]) | uint32_t((*b)[1]) << 8 | uint32_t((*b)[2]) << 16 |
                              uint32_t((*b)[3]) << 24);
}

std::optional<uint16_t> Uint16At(std::span<const uint8_t> bytes, size_t offset) {
  const auto b = BytesAt<2>(bytes, offset);
  if (!b) return std::nullopt;
  return Le16((*b)[0], (*b)[1]);
}

}  // namespace ft12
