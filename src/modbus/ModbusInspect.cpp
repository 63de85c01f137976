/*
 * Splits a raw Modbus frame into optional fields without rejecting it, so that cut, overlong or
 * damaged frames can still be described. InspectRequest and InspectReply both start from Common,
 * then pick the layout by function code and work out the length the frame should have. The
 * inspection of a request can be passed to InspectReply, which takes from it what a read reply
 * does not carry, and to AnswersOther, which compares the two. Data is a view into the caller's
 * bytes, so those must outlive the inspection.
 */
#include "modbus/ModbusInspect.h"

#include <cstdio>

#include "modbus/ModbusCrc.h"
#include "modbus/ModbusRegisters.h"

namespace modbus {

namespace {

constexpr size_t CrcLength = 2;
constexpr size_t RegisterRequestLength = 8;  // address, function, start, count, CRC
constexpr size_t ObjectHeader = 10;          // address, function, N, four zeros, object, N
constexpr size_t ObjectReadLength = ObjectHeader + CrcLength;
constexpr size_t ExceptionLength = 5;

std::optional<uint8_t> ByteAt(std::span<const uint8_t> b, size_t offset) {
  if (offset >= b.size()) return std::nullopt;
  return b[offset];
}

std::optional<uint16_t> Be16At(std::span<const uint8_t> b, size_t offset) {
  if (offset + 1 >= b.size()) return std::nullopt;
  return uint16_t(b[offset] << 8 | b[offset + 1]);
}

std::optional<uint16_t> Le16At(std::span<const uint8_t> b, size_t offset) {
  if (offset + 1 >= b.size()) return std::nullopt;
  return uint16_t(b[offset] | b[offset + 1] << 8);
}

// The data bytes from offset when all of them (and the CRC after them) came.
std::span<const uint8_t> DataAt(std::span<const uint8_t> b, size_t offset, size_t count) {
  // With offset 3 and count 4 the frame needs 3 + 4 + 2 = 9 bytes; at 8 the result is empty. A
  // count of 0 gives an empty span too, so Cut() is what tells a short frame from one without
  // data.
  if (b.size() < offset + count + CrcLength) return {};
  return b.subspan(offset, count);
}

FrameInspection Common(std::span<const uint8_t> b) {
  FrameInspection f;
  f.Length = b.size();
  f.Address = ByteAt(b, 0);
  f.Function = ByteAt(b, 1);
  // The CRC is judged over the bytes that came, whatever length the form calls for.
  f.CrcOk = ModbusCheckCrc(b.data(), int(b.size()));
  return f;
}

// Start register and register count, high bytes first.
void StartAndCount(std::span<const uint8_t> b, FrameInspection& f) {
  f.Start = Be16At(b, 2);
  f.Count = Be16At(b, 4);
}

// Address, function, N, four zeros, the object low byte first, N again, the data.
void ObjectForm(std::span<const uint8_t> b, FrameInspection& f) {
  f.ByteCount = ByteAt(b, 2);
  f.Object = Le16At(b, 7);
  // A missing N counts as 0, so a frame cut before it still announces 12 bytes and shows as cut.
  // With N = 32 the length is 10 + 32 + 2 = 44.
  f.Announced = ObjectHeader + f.ByteCount.value_or(0) + CrcLength;
  f.Data = DataAt(b, ObjectHeader, f.ByteCount.value_or(0));
}

}  // namespace

FrameInspection InspectRequest(std::span<const uint8_t> b) {
  FrameInspection f = Common(b);
  // A frame too short to hold a function falls to the default with 0. Announced then stays 0, and
  // neither Cut() nor Overlong() reports anything.
  switch (f.Function.value_or(0)) {
    case FunctionReadInputRegisters:
      StartAndCount(b, f);
      f.Announced = RegisterRequestLength;
      break;
    case FunctionWriteMultipleRegisters:
      StartAndCount(b, f);
      f.ByteCount = ByteAt(b, 6);
      // The extra 1 is the byte count itself: a write of one float, 4 bytes, announces 8 + 1 + 4 =
      // 13.
      f.Announced = RegisterRequestLength + 1 + f.ByteCount.value_or(0);
      f.Data = DataAt(b, 7, f.ByteCount.value_or(0));
      break;
    case FunctionObjectRead:
      f.Object = Le16At(b, 7);
      f.Announced = ObjectReadLength;
      break;
    case FunctionObjectWrite:
      ObjectForm(b, f);
      break;
    default:
      break;
  }
  return f;
}

FrameInspection InspectReply(std::span<const uint8_t> b, const FrameInspection* request) {
  FrameInspection f = Common(b);
  const uint8_t function = f.Function.value_or(0);
  // Tested before the switch because an exception reply has one form, five bytes with the code
  // third, whichever function it refuses.
  if (function & ExceptionFlag) {
    f.Exception = ByteAt(b, 2);
    f.Announced = ExceptionLength;
    return f;
  }
  switch (function) {
    case FunctionReadInputRegisters:
      f.ByteCount = ByteAt(b, 2);
      // The reply does not carry its first register, so without a request Start stays empty.
      f.Start = request ? request->Start : std::nullopt;
      f.Announced = 3 + f.ByteCount.value_or(0) + CrcLength;
      f.Data = DataAt(b, 3, f.ByteCount.value_or(0));
      break;
    case FunctionWriteMultipleRegisters:
      StartAndCount(b, f);
      f.Announced = RegisterRequestLength;
      break;
    case FunctionObjectRead:
      // The response length counts the sub-response length, the reference type and the data.
      f.ByteCount = ByteAt(b, 2);
      f.Object = request ? request->Object : std::nullopt;
      f.Announced = 3 + f.ByteCount.value_or(0) + CrcLength;
      // An empty ByteCount compares as less than 2, so this test guards both the dereference and
      // the subtraction, which would otherwise go below zero.
      if (f.ByteCount >= 2) f.Data = DataAt(b, ObjectReplyDataOffset, *f.ByteCount - 2);
      break;
    case FunctionObjectWrite:
      ObjectForm(b, f);
      // For N = 32 this turns 44 into 42.
      f.Announced -= CrcLength;  // the request again, less its CRC
      break;
    default:
      break;
  }
  return f;
}

const char* FunctionName(uint8_t function) {
  // The flag is masked off so that an exception reply is named after the function it refuses: 0x84
  // reads as 0x04.
  switch (function & ~ExceptionFlag) {
    case FunctionReadInputRegisters:
      return "read input registers";
    case FunctionWriteMultipleRegisters:
      return "write multiple registers";
    case FunctionObjectRead:
      return "object read";
    case FunctionObjectWrite:
      return "object write";
    default:
      return "unknown function";
  }
}

// The code is the index into the table, so the unassigned codes 7 and 9 need their placeholders to
// keep later names in position. Codes from 12 up get the first entry.
const char* ExceptionName(uint8_t code) {
  // clang-format off
  static const char* const Names[] = {
      "unknown exception", "illegal function", "illegal data address", "illegal data value",
      "server device failure", "acknowledge", "server device busy", "unknown exception",
      "memory parity error", "unknown exception", "gateway path unavailable",
      "gateway target device failed to respond"};
  // clang-format on
  return code < std::size(Names) ? Names[code] : Names[0];
}

std::optional<std::string> AnswersOther(const FrameInspection& request, const FrameInspection& reply) {
  using std::to_string;
  // When either frame is too short to compare, no difference is claimed.
  if (!request.Address || !reply.Address || !request.Function || !reply.Function) return std::nullopt;
  if (*reply.Address != *request.Address)
    return "address " + to_string(*reply.Address) + ", asked " + to_string(*request.Address);
  const auto hex = [](uint8_t v) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v);
    return std::string(text);
  };
  if ((*reply.Function & ~ExceptionFlag) != *request.Function)
    return "function " + hex(*reply.Function) + ", asked " + hex(*request.Function);
  // The flag is not masked here, so exception replies skip the length check. A request for 33
  // registers expects 66 data bytes.
  if (*reply.Function == FunctionReadInputRegisters && request.Count && reply.ByteCount &&
      *reply.ByteCount != 2 * *request.Count)
    return to_string(*reply.ByteCount) + " data bytes, asked " + to_string(2 * *request.Count);
  return std::nullopt;
}

}  // namespace modbus
