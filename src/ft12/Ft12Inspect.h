// A frame of the FT1.2 line taken apart for a reader of the trace, whatever state it is in:
// its kind, control field, address and user data, and what is wrong with it (cut short,
// checksum, end byte), with the names of function codes, types, causes and objects. Pure: no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ft12/Ft12FrameCodec.h"
#include "ft12/Ft12Messages.h"

namespace ft12 {

enum class FrameKind { SingleCharacter, Fixed, Variable, Unknown };

struct FrameInspection {
  FrameKind Kind = FrameKind::Unknown;
  size_t Length = 0;     // the bytes there are
  size_t Announced = 0;  // the bytes its start byte and L field call for (0 for Unknown)
  std::optional<uint8_t> Control;
  std::optional<uint8_t> Address;
  std::optional<uint8_t> Checksum;  // as it came
  uint8_t ComputedChecksum = 0;
  std::optional<uint8_t> End;     // as it came
  bool HeaderSound = true;        // variable: both start bytes and two equal L fields
  std::span<const uint8_t> Body;  // variable: C, A and the user data, when all of them came
  std::optional<Asdu> Data;       // the ASDU of that user data, when it holds a whole header

  bool Cut() const { return Length < Announced; }
  bool Overlong() const { return Announced != 0 && Length > Announced; }
  bool ChecksumOk() const { return Checksum && *Checksum == ComputedChecksum; }
  bool EndOk() const { return End && *End == EndByte; }
  // Exactly one sound frame.
  bool Sound() const;
};

FrameInspection InspectFrame(std::span<const uint8_t> bytes);

// The information object address of the k-th object of class 2 data (ten bytes an object).
std::optional<uint16_t> Class2Object(const Asdu& data, size_t k);

// The control field: PRM, then FCB and FCV from a primary station or ACD and DFC from a
// secondary one, and the function code.
struct ControlField {
  bool Prm;
  bool Bit5;  // FCB or ACD
  bool Bit4;  // FCV or DFC
  uint8_t Function;
};
ControlField DecodeControl(uint8_t control);
// The name of a function code of IEC 60870-5-2 in unbalanced transmission, from the primary
// station (prm) or the secondary one.
const char* FunctionName(bool prm, uint8_t function);
const char* TypeName(uint8_t type);
// The cause of transmission without its test and negative bits.
inline constexpr uint8_t CauseMask = 0x3F;
inline constexpr uint8_t CauseNegative = 0x40;
inline constexpr uint8_t CauseTest = 0x80;
const char* CauseName(uint8_t cause);

// What a reply says about the request before it: none when it may answer it, otherwise
// what differs ("address 2, asked 1", "object 54, asked 53").
std::optional<std::string> AnswersOther(const FrameInspection& request, const FrameInspection& reply);

}  // namespace ft12
