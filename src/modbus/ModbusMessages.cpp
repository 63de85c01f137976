#include "modbus/ModbusMessages.h"

#include <algorithm>
#include <stdexcept>

#include "modbus/ModbusCrc.h"

namespace modbus {

namespace {

constexpr int CrcLength = 2;
constexpr int RegistersHeader = 3;  // address, function, byte count
constexpr int ObjectHeader = 10;    // address, function, N, four zeros, object, N
// An object read's response length: the sub-response length, the reference type, the data.
constexpr uint8_t UserTextResponseLength = UserTextLength + 2;

uint8_t High(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Low(uint16_t v) { return uint8_t(v & 0xFF); }

// Address, function, then the first register and the register count, high bytes first.
void RegisterRequest(std::span<uint8_t> frame, uint8_t address, uint8_t function, uint16_t start, uint16_t count) {
  frame[0] = address;
  frame[1] = function;
  frame[2] = High(start);
  frame[3] = Low(start);
  frame[4] = High(count);
  frame[5] = Low(count);
}

// Address, function, N, four zeros, the object low byte first, N again; the data follow.
void ObjectRequest(std::span<uint8_t> frame, uint8_t address, uint8_t function, uint16_t object, uint8_t n) {
  frame[0] = address;
  frame[1] = function;
  frame[2] = n;
  std::fill_n(frame.begin() + 3, 4, 0x00);
  frame[7] = Low(object);
  frame[8] = High(object);
  frame[9] = n;
}

// The reply's bytes before its CRC, when the CRC is good and the reply comes from the
// address with the function.
std::optional<std::span<const uint8_t>> Answering(std::span<const uint8_t> reply, uint8_t address, uint8_t function) {
  if (!ModbusCheckCrc(reply.data(), int(reply.size()))) return std::nullopt;
  if (reply[0] != address || reply[1] != function) return std::nullopt;
  return reply.first(reply.size() - CrcLength);
}

// The register contents that stand in the bytes, when there are bytes.
template <class Value>
std::optional<Value> Decoded(std::optional<std::span<const uint8_t>> bytes, Value (*decode)(const uint8_t*, int)) {
  if (!bytes) return std::nullopt;
  return decode(bytes->data(), 0);
}

}  // namespace

uint16_t ReadInputRegisters(std::span<uint8_t> frame, const RegisterRead& read) {
  RegisterRequest(frame, read.Address, FunctionReadInputRegisters, read.Start, read.Count);
  return 8;
}

uint16_t FloatWrite(std::span<uint8_t> frame, uint8_t address, uint16_t reg, float value) {
  RegisterRequest(frame, address, FunctionWriteMultipleRegisters, reg, 2);
  frame[6] = 4;  // byte count
  EncodeFloat(frame.data(), 7, value);
  return 13;
}

uint16_t ObjectWrite(std::span<uint8_t> frame, uint8_t address, uint16_t object, std::span<const uint8_t> bytes) {
  if (bytes.size() + ObjectHeader + CrcLength > frame.size())
    throw std::length_error("object data too long for one frame");
  const auto n = uint8_t(bytes.size());
  ObjectRequest(frame, address, FunctionObjectWrite, object, n);
  std::copy(bytes.begin(), bytes.end(), frame.begin() + ObjectHeader);
  return uint16_t(ObjectHeader + n + CrcLength);
}

uint16_t ModbusObjectRead(std::span<uint8_t> frame, uint8_t address, uint16_t object) {
  ObjectRequest(frame, address, FunctionObjectRead, object, 0);
  return ObjectHeader + CrcLength;
}

uint16_t SnapshotCommand(std::span<uint8_t> frame, uint16_t number) {
  RegisterRequest(frame, BroadcastAddress, FunctionWriteMultipleRegisters, RegisterSnapshotNumber, 1);
  frame[6] = 2;  // byte count
  EncodeSnapshotNumber(frame.data(), 7, number);
  return 11;
}

std::optional<std::span<const uint8_t>> RegisterBlock::At(uint16_t r, int count) const {
  if (r < start_) return std::nullopt;
  const size_t offset = 2 * size_t(r - start_);
  if (offset + 2 * size_t(count) > data_.size()) return std::nullopt;
  return data_.subspan(offset, 2 * size_t(count));
}

std::optional<float> RegisterBlock::Float(uint16_t r) const { return Decoded(At(r, 2), DecodeFloat); }

std::optional<uint16_t> RegisterBlock::Status(uint16_t r) const { return Decoded(At(r, 1), DecodeStatus); }

std::optional<uint16_t> RegisterBlock::SnapshotNumber(uint16_t r) const {
  return Decoded(At(r, 1), DecodeSnapshotNumber);
}

std::optional<Identification> RegisterBlock::IdentificationWord(uint16_t r) const {
  return Decoded(At(r, 1), DecodeIdentification);
}

std::optional<RegisterBlock> InputRegistersReply(std::span<const uint8_t> reply, const RegisterRead& read) {
  const auto body = Answering(reply, read.Address, FunctionReadInputRegisters);
  const size_t byteCount = 2 * size_t(read.Count);
  if (!body || body->size() != RegistersHeader + byteCount || (*body)[2] != byteCount) return std::nullopt;
  return RegisterBlock(read.Start, body->subspan(RegistersHeader));
}

std::optional<std::array<uint8_t, UserTextLength>> UserTextReply(std::span<const uint8_t> reply, uint8_t address) {
  const auto body = Answering(reply, address, FunctionObjectRead);
  if (!body || body->size() != ObjectReplyDataOffset + UserTextLength || (*body)[2] != UserTextResponseLength)
    return std::nullopt;
  std::array<uint8_t, UserTextLength> text;
  std::copy_n(body->begin() + ObjectReplyDataOffset, UserTextLength, text.begin());
  return text;
}

bool AcknowledgesWrite(std::span<const uint8_t> reply, std::span<const uint8_t> request) {
  constexpr size_t ShortestReply = 4;  // address, function, CRC
  return reply.size() >= ShortestReply && request.size() >= 2 && reply[0] == request[0] && reply[1] == request[1];
}

}  // namespace modbus
