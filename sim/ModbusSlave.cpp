#include "sim/ModbusSlave.h"

#include <algorithm>

#include "sim/Bytes.h"
#include "sim/ModbusCrc.h"
#include "sim/ModbusRegisters.h"

namespace sim {

namespace {

constexpr uint8_t BroadcastAddress = 0;

constexpr uint8_t ReadInputRegistersCode = 0x04;
constexpr uint8_t WriteMultipleRegistersCode = 0x10;
constexpr uint8_t ObjectReadCode = 0x14;
constexpr uint8_t ObjectWriteCode = 0x15;
constexpr uint8_t ExceptionBit = 0x80;

constexpr int MaxReadCount = 125;
constexpr int MaxWriteCount = 123;
constexpr int ObjectReadLength = 12;
constexpr int ObjectWriteOverhead = 12;
constexpr uint8_t FileReferenceType = 6;

constexpr uint16_t ObjectAddress = 1;
constexpr uint16_t ObjectBaudCode = 2;
constexpr uint16_t ObjectProtocol = 3;
constexpr uint16_t ObjectUserText = 201;

uint16_t BigEndian(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }

}  // namespace

Reach ModbusSlave::Reaches(const std::vector<uint8_t>& frame) const {
  if (!ModbusCrcHolds(frame)) return Reach::None;
  if (frame[0] == BroadcastAddress) return Reach::Broadcast;
  return frame[0] == instrument_.Address() ? Reach::Own : Reach::None;
}

std::vector<uint8_t> ModbusSlave::Handle(const std::vector<uint8_t>& frame, int64_t atUs) {
  const bool broadcast = frame[0] == BroadcastAddress;
  std::vector<uint8_t> reply;
  switch (frame[1]) {
    case ReadInputRegistersCode:
      // A broadcast read would have no effect but its reply, so it ends here. Broadcast writes run
      // in full and their reply is dropped below.
      if (broadcast) return {};
      reply = ReadInputRegisters(frame, atUs);
      break;
    case WriteMultipleRegistersCode:
      reply = WriteMultipleRegisters(frame, atUs);
      break;
    case ObjectReadCode:
      if (broadcast) return {};
      reply = ObjectRead(frame);
      break;
    case ObjectWriteCode:
      reply = ObjectWrite(frame);
      break;
    default:
      reply = Exception(frame, IllegalFunction);
      break;
  }
  if (broadcast) return {};
  return reply;
}

std::vector<uint8_t> ModbusSlave::Exception(const std::vector<uint8_t>& frame, uint8_t code) const {
  // A refused 0x10 is answered as 0x90, followed by the code.
  return Reply({uint8_t(frame[1] | ExceptionBit), code});
}

std::vector<uint8_t> ModbusSlave::ReadInputRegisters(const std::vector<uint8_t>& frame, int64_t atUs) const {
  // Address, function, start, count and CRC make exactly 8 bytes.
  if (frame.size() != 8) return Exception(frame, IllegalDataValue);
  const int start = BigEndian(&frame[2]);
  const int count = BigEndian(&frame[4]);
  if (count < 1 || count > MaxReadCount) return Exception(frame, IllegalDataValue);
  // At most 125 registers give 250 bytes, so the byte count fits in one byte.
  std::vector<uint8_t> body{frame[1], uint8_t(2 * count)};
  for (int reg = start; reg < start + count; ++reg) {
    const auto bytes = ReadRegister(instrument_, reg, atUs);
    // One register that does not exist refuses the whole read; the values gathered so far are
    // discarded. As start and count are added as int, a range past 65535 does not wrap to low
    // registers.
    if (!bytes) return Exception(frame, IllegalDataAddress);
    body.insert(body.end(), bytes->begin(), bytes->end());
  }
  return Reply(std::move(body));
}

std::vector<uint8_t> ModbusSlave::WriteMultipleRegisters(const std::vector<uint8_t>& frame, int64_t atUs) {
  // Nine bytes are the frame without data, and must be there before the byte count at offset 6 is
  // read.
  if (frame.size() < 9) return Exception(frame, IllegalDataValue);
  const int count = BigEndian(&frame[4]);
  const int byteCount = frame[6];
  // The three lengths must agree: 2 registers need a byte count of 4 and a frame of 13 bytes.
  if (count < 1 || count > MaxWriteCount || byteCount != 2 * count || int(frame.size()) != 9 + byteCount)
    return Exception(frame, IllegalDataValue);
  if (const auto code = WriteRegisters(instrument_, BigEndian(&frame[2]), count, &frame[7], atUs))
    return Exception(frame, *code);
  // The reply repeats function, start and count, which are bytes 1 to 5 of the request.
  return Reply(std::vector<uint8_t>(frame.begin() + 1, frame.begin() + 6));
}

// The object's bytes stand at offsets 5 on, after the response length, the sub-response
// length and the reference type, as in a Read File Record response.
std::vector<uint8_t> ModbusSlave::ObjectRead(const std::vector<uint8_t>& frame) const {
  if (frame.size() != ObjectReadLength) return Exception(frame, IllegalDataValue);
  if (ReadU16(&frame[7]) != ObjectUserText) return Exception(frame, IllegalDataAddress);
  // The inner length counts the reference type and the text; the outer one counts the inner length
  // byte as well.
  std::vector<uint8_t> body{frame[1], uint8_t(UserTextLength + 2), uint8_t(UserTextLength + 1), FileReferenceType};
  body.insert(body.end(), instrument_.UserText.begin(), instrument_.UserText.end());
  return Reply(std::move(body));
}

// Answered, like Write File Record, with the request itself.
std::vector<uint8_t> ModbusSlave::ObjectWrite(const std::vector<uint8_t>& frame) {
  if (frame.size() < ObjectWriteOverhead) return Exception(frame, IllegalDataValue);
  const int length = frame[2];
  // The data length stands at offsets 2 and 9, and both must match the frame. Ten bytes before the
  // data and two of CRC make up the overhead, so a one-byte object takes 13 bytes.
  if (int(frame.size()) != length + ObjectWriteOverhead || frame[9] != length)
    return Exception(frame, IllegalDataValue);
  if (const auto code = StoreObject(ReadU16(&frame[7]), &frame[10], length)) return Exception(frame, *code);
  // Address and CRC are cut off because Reply adds them again.
  return Reply(std::vector<uint8_t>(frame.begin() + 1, frame.end() - 2));
}

// Checks length and value before storing, so a refused write changes nothing. Address, baud rate
// and protocol are handed to the instrument's Write methods, and the line commits them after the
// reply.
std::optional<uint8_t> ModbusSlave::StoreObject(uint16_t object, const uint8_t* data, int length) {
  Instrument& in = instrument_;
  switch (object) {
    case ObjectAddress:
      // The length is tested before data[0] is read: with no data, that position holds the first
      // CRC byte.
      if (length != 1) return IllegalDataValue;
      in.WriteAddress(data[0]);
      return std::nullopt;
    case ObjectBaudCode: {
      // A wrong length and a code outside the offered rates end in the same refusal.
      const auto baud = length == 1 ? BaudOfCode(data[0]) : std::nullopt;
      if (!baud) return IllegalDataValue;
      in.WriteBaud(*baud);
      return std::nullopt;
    }
    case ObjectProtocol:
      if (length != 1 || data[0] > 1) return IllegalDataValue;
      in.WriteProtocol(data[0] == 0 ? Protocol::Ft12 : Protocol::Modbus);
      return std::nullopt;
    case ObjectUserText:
      if (length != UserTextLength) return IllegalDataValue;
      std::copy_n(data, UserTextLength, in.UserText.begin());
      return std::nullopt;
    default:
      return IllegalDataAddress;
  }
}

std::vector<uint8_t> ModbusSlave::Reply(std::vector<uint8_t> body) const {
  body.insert(body.begin(), instrument_.Address());
  AppendModbusCrc(body);
  return body;
}

}  // namespace sim
