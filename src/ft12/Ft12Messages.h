// FT1.2 application messages: one ASDU laid out as in IEC 60870-5-101 (type, variable
// structure qualifier, one-byte cause, one-byte common address, two-byte information object
// address) inside a variable-length frame. Builders write the frame into TxBuffer without
// its checksum and end byte (Ft12Send adds them) and set TxLength; acceptance tests and
// decoders read RxBuffer. Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "link/MainState.h"
#include "link/Panel.h"
#include "platform/Clock.h"

namespace ft12 {

// Type identifications.
inline constexpr uint8_t TypeMeasuredFloatWithTime = 36;  // M_ME_TF_1
inline constexpr uint8_t TypeInterrogation = 100;         // C_IC_NA_1
inline constexpr uint8_t TypeRead = 102;                  // C_RD_NA_1
inline constexpr uint8_t TypeClockSync = 103;             // C_CS_NA_1
inline constexpr uint8_t TypeParameter = 160;             // the instrument's object read and write

// Causes of transmission.
inline constexpr uint8_t CauseRequest = 5;
inline constexpr uint8_t CauseActivation = 6;
inline constexpr uint8_t CauseParameterWrite = 42;
inline constexpr uint8_t CauseParameterRead = 43;

inline constexpr uint8_t InterrogationQualifier = 20;  // station interrogation
inline constexpr uint8_t BroadcastAddress = 255;

// Frame offsets of the ASDU fields, the same in TxBuffer and RxBuffer.
inline constexpr int OffsetType = 6;
inline constexpr int OffsetCause = 8;
inline constexpr int OffsetCommonAddress = 9;
inline constexpr int OffsetObject = 10;
inline constexpr int OffsetValue = 12;

inline constexpr int TimeLength = 7;
inline constexpr int UserTextLength = 32;

// Information object addresses with a role of their own.
inline constexpr uint16_t ObjectStatus = 121;
inline constexpr uint16_t ObjectIdentification = 122;
inline constexpr uint16_t ObjectUserText = 201;

// The quantity of a measured value, setpoint or ratio object (1 to 16, 51 to 60, 71, 72)
// for a device type: object 2 is I on the single-phase ammeter, object 5 U on the
// single-phase voltmeter. None for other objects.
std::optional<serial::Quantity> ObjectQuantity(uint8_t deviceType, uint16_t object);

// Fixed-length frame with the control field as written (ResetLink, ...).
void FixedFrame(serial::MainState& state, uint8_t control, uint8_t address);
void Interrogation(serial::MainState& state, uint8_t address);
void ObjectRead(serial::MainState& state, uint8_t address, uint16_t object);
void ClockSync(serial::MainState& state, uint8_t address, const platform::LocalTime& time);
void ParameterRead(serial::MainState& state, uint8_t address, uint16_t object);
// The value is 1, 2, 4 or 32 bytes; any other length throws std::length_error.
void ParameterWrite(serial::MainState& state, uint8_t address, uint16_t object, std::span<const uint8_t> value);

// The 7-byte time: milliseconds within the minute (low byte first), minutes, hours, day,
// month, year modulo 100; no flag bits.
std::array<uint8_t, TimeLength> EncodeTime(const platform::LocalTime& time);

// The answer to ObjectRead: exactly 26 bytes, type 36, cause 5, the address and object sent.
bool MeasuredValueReply(const serial::MainState& state, uint8_t address, uint16_t object);
// The answer to ParameterRead: more than 14 bytes, type 160, cause 43, the address and
// object sent.
bool ParameterReply(const serial::MainState& state, uint8_t address, uint16_t object);

// An IEEE 754 single as it travels: least significant byte first.
std::array<uint8_t, 4> EncodeSingle(float value);

// The reply of this exchange brought the bytes at offset .. offset + length - 1: RxBuffer
// keeps older replies' bytes beyond RxCount, and those are never taken.
bool Brought(const serial::MainState& state, int offset, int length);

// Decoders of RxBuffer at a frame offset (the caller checks with Brought).
float DecodeSingle(const serial::MainState& state, int offset);
uint16_t DecodeUint16(const serial::MainState& state, int offset);
std::array<uint8_t, TimeLength> DecodeTime(const serial::MainState& state, int offset);
std::array<uint8_t, UserTextLength> DecodeUserText(const serial::MainState& state, int offset);

}  // namespace ft12
