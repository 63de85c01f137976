// A frame of the Modbus line taken apart for a reader of the trace, whatever state it is in:
// a request as the program sends it, or a reply read against the request before it; its
// fields, its length against the one its form calls for, its CRC, and the names of
// functions and exception codes. Pure: no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace modbus {

inline constexpr uint8_t ExceptionFlag = 0x80;

struct FrameInspection {
  size_t Length = 0;
  size_t Announced = 0;  // the length its form and counts call for; 0 when they do not say
  std::optional<uint8_t> Address;
  std::optional<uint8_t> Function;
  std::optional<uint8_t> Exception;  // the code of an exception reply
  std::optional<uint16_t> Start;     // first register (0x04, 0x10)
  std::optional<uint16_t> Count;     // register count (0x04 and 0x10 requests, 0x10 replies)
  std::optional<uint16_t> Object;    // 0x14, 0x15
  std::optional<uint8_t> ByteCount;  // as the frame gives it
  std::span<const uint8_t> Data;     // register contents or object bytes, where all of them came
  bool CrcOk = false;

  bool Cut() const { return Length < Announced; }
  bool Overlong() const { return Announced != 0 && Length > Announced; }
};

FrameInspection InspectRequest(std::span<const uint8_t> bytes);
// The reply's fields as they stand in the form of the function it carries; a read reply's
// registers are numbered from the request's first one.
FrameInspection InspectReply(std::span<const uint8_t> bytes, const FrameInspection* request);

const char* FunctionName(uint8_t function);
const char* ExceptionName(uint8_t code);

// What a reply says about the request before it: none when it may answer it, otherwise
// what differs ("address 2, asked 1", "function 10, asked 04", "2 data bytes, asked 66").
std::optional<std::string> AnswersOther(const FrameInspection& request, const FrameInspection& reply);

}  // namespace modbus
