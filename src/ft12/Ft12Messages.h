// FT1.2 application messages: one ASDU laid out as in IEC 60870-5-101 (type, variable
// structure qualifier, one-byte cause, one-byte common address, two-byte information object
// address) inside a variable-length frame. Builders write the frame into a span without its
// checksum and end byte (Ft12Send adds them) and return its full length. Decoders take
// exactly the bytes a reply brought and give a value only from a sound frame that answers
// the request: its type, cause, common address and information object. Pure: no I/O.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ft12/Ft12Objects.h"
#include "platform/Clock.h"

namespace ft12 {

// Type identifications.
inline constexpr uint8_t TypeMeasuredFloatTime24 = 14;    // M_ME_TC_1, class 2 data
inline constexpr uint8_t TypeMeasuredFloatWithTime = 36;  // M_ME_TF_1
inline constexpr uint8_t TypeInterrogation = 100;         // C_IC_NA_1
inline constexpr uint8_t TypeRead = 102;                  // C_RD_NA_1
inline constexpr uint8_t TypeClockSync = 103;             // C_CS_NA_1
inline constexpr uint8_t TypeParameter = 160;             // the instrument's object read and write

// Causes of transmission.
inline constexpr uint8_t CauseRequest = 5;
inline constexpr uint8_t CauseActivation = 6;
inline constexpr uint8_t CauseActivationConfirmation = 7;
inline constexpr uint8_t CauseParameterWrite = 42;
inline constexpr uint8_t CauseParameterRead = 43;

inline constexpr uint8_t InterrogationQualifier = 20;  // station interrogation
inline constexpr uint8_t BroadcastAddress = 255;

// Frame offsets of the ASDU fields in a request.
inline constexpr int OffsetType = 6;
inline constexpr int OffsetCause = 8;
inline constexpr int OffsetCommonAddress = 9;
inline constexpr int OffsetObject = 10;
inline constexpr int OffsetValue = 12;

inline constexpr int TimeLength = 7;
using Time = std::array<uint8_t, TimeLength>;

// Builders.
uint16_t Interrogation(std::span<uint8_t> frame, uint8_t address);
uint16_t ObjectRead(std::span<uint8_t> frame, uint8_t address, uint16_t object);
uint16_t ClockSync(std::span<uint8_t> frame, uint8_t address, const platform::LocalTime& time);
uint16_t ParameterRead(std::span<uint8_t> frame, uint8_t address, uint16_t object);
// The value is 1, 2, 4 or 32 bytes; any other length throws std::length_error.
uint16_t ParameterWrite(std::span<uint8_t> frame, uint8_t address, uint16_t object, std::span<const uint8_t> value);

// The 7-byte time: milliseconds within the minute (low byte first), minutes, hours, day,
// month, year modulo 100; no flag bits.
Time EncodeTime(const platform::LocalTime& time);
// The 7-byte time as a local time of this century; the flag bit above the minutes dropped.
platform::LocalTime DecodeTime(const Time& time);
// An IEEE 754 single as it travels: least significant byte first.
std::array<uint8_t, 4> EncodeSingle(float value);

// The ASDU of a sound variable-length frame, its header whole. Elements are the bytes after
// the first information object address: the value of a single object.
struct Asdu {
  uint8_t Type;
  uint8_t Qualifier;
  uint8_t Cause;
  uint8_t CommonAddress;
  uint16_t Object;
  std::span<const uint8_t> Elements;
};
std::optional<Asdu> DecodeAsdu(std::span<const uint8_t> reply);
// The ASDU at the start of the user data after C and A, whatever frame they came in; none
// when they are shorter than its header.
std::optional<Asdu> AsduOf(std::span<const uint8_t> asdu);

// The answer to ObjectRead: exactly 26 bytes, type 36, cause 5, the address and object sent.
std::optional<float> MeasuredValueReply(std::span<const uint8_t> reply, uint8_t address, uint16_t object);
// The value of the answer to ParameterRead: type 160, cause 43, the address and object
// sent, at least one value byte.
std::optional<std::span<const uint8_t>> ParameterReply(std::span<const uint8_t> reply, uint8_t address,
                                                       uint16_t object);
// Class 2 data, the answer to a Class2Request: measured values with a three-byte time
// (type 14) from the address.
std::optional<Asdu> Class2Data(std::span<const uint8_t> reply, uint8_t address);
// The k-th value of class 2 data: ten bytes an object, the single after its address.
std::optional<float> Class2Value(const Asdu& data, size_t k);
// The instrument's clock, in the confirmation of ClockSync that answers a Class1Request:
// type 103, cause 7, the address, object 0.
std::optional<Time> ClockReply(std::span<const uint8_t> reply, uint8_t address);

// Values within a decoded value, none where the bytes do not reach.
std::optional<float> SingleAt(std::span<const uint8_t> bytes, size_t offset);
std::optional<uint16_t> Uint16At(std::span<const uint8_t> bytes, size_t offset);
template <size_t N>
std::optional<std::array<uint8_t, N>> BytesAt(std::span<const uint8_t> bytes, size_t offset) {
  if (bytes.size() < offset + N) return std::nullopt;
  std::array<uint8_t, N> out;
  std::copy_n(bytes.begin() + std::ptrdiff_t(offset), N, out.begin());
  return out;
}

}  // namespace ft12
