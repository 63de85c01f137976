// The FT1.2 frame format of IEC 60870-5-1 as the program meets it: the bytes that start and
// end a frame, the control field, the fixed-length frame it sends and the variable-length
// frame it receives. Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ft12 {

inline constexpr uint8_t FixedStart = 0x10;
inline constexpr uint8_t VariableStart = 0x68;
inline constexpr uint8_t EndByte = 0x16;
inline constexpr uint8_t SingleCharacter = 0xE5;  // the positive acknowledgement
inline constexpr int FixedLength = 5;
// 68 L L 68 before the user data, checksum and end byte after it.
inline constexpr int VariableOverhead = 6;

// Control field bits: PRM (from the primary station), FCB (frame count bit), FCV (valid).
inline constexpr uint8_t ControlPrm = 0x40;
inline constexpr uint8_t ControlFcb = 0x20;
inline constexpr uint8_t ControlFcv = 0x10;

// Control fields as callers write them (PRM and the function code; FCB and FCV clear).
inline constexpr uint8_t ResetLink = ControlPrm | 0;          // reset of remote link
inline constexpr uint8_t UserData = ControlPrm | 3;           // send, confirm expected
inline constexpr uint8_t LinkStatusRequest = ControlPrm | 9;  // request status of link
inline constexpr uint8_t Class1Request = ControlPrm | 10;     // request user data class 1
inline constexpr uint8_t Class2Request = ControlPrm | 11;     // request user data class 2

// The checksum of a frame: the 8-bit sum of C and A, and of the user data in a variable frame.
uint8_t Checksum(std::span<const uint8_t> summed);

// Writes 10 C A into the frame; Ft12Send adds the checksum and the end byte. Returns the
// frame's full length.
uint16_t FixedFrame(std::span<uint8_t> frame, uint8_t control, uint8_t address);

// A variable-length frame as received: its control field, link address and the user data
// after them (one ASDU).
struct VariableFrame {
  uint8_t Control;
  uint8_t Address;
  std::span<const uint8_t> UserData;
};
// The frame the bytes are, when they are exactly one sound variable-length frame: both
// start bytes, two equal L fields that match the length, the checksum over C, A and the
// user data, the end byte.
std::optional<VariableFrame> DecodeVariableFrame(std::span<const uint8_t> bytes);
// The bytes are exactly one sound frame of any kind the link layer answers with: the single
// character E5, a fixed-length frame with its checksum and end byte, or a variable-length frame.
bool IsSoundFrame(std::span<const uint8_t> bytes);
// The bytes begin as a variable-length frame does, whatever follows.
bool BeginsVariableFrame(std::span<const uint8_t> bytes);
// The reply acknowledges a write: the single character E5, or a sound fixed-length frame with
// the function "ACK" (a refusal comes back as user data with a negative cause). No reply is no
// acknowledgement.
bool AcknowledgesWrite(std::span<const uint8_t> reply);

}  // namespace ft12
