// Modbus RTU requests and the replies the program takes values from. Builders write the
// frame into a span without its CRC (ModbusSend adds it) and return its full length.
// Decoders take exactly the bytes a reply brought and give a value only from the reply to
// the request: a good CRC, the instrument's address, the function and the byte count.
// Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "modbus/ModbusRegisters.h"

namespace modbus {

// A read of input registers (function 0x04): its address, first register and count.
struct RegisterRead {
  uint8_t Address;
  uint16_t Start;
  uint16_t Count;
};

uint16_t ReadInputRegisters(std::span<uint8_t> frame, const RegisterRead& read);
// Write of two registers that hold one single (function 0x10).
uint16_t FloatWrite(std::span<uint8_t> frame, uint8_t address, uint16_t reg, float value);
// Write of one numbered object (function 0x15); throws std::length_error when the data
// would not fit in the frame.
uint16_t ObjectWrite(std::span<uint8_t> frame, uint8_t address, uint16_t object, std::span<const uint8_t> bytes);
// Read of one numbered object (function 0x14).
uint16_t ModbusObjectRead(std::span<uint8_t> frame, uint8_t address, uint16_t object);
// Write of the snapshot number into register 61, always to the broadcast address.
uint16_t SnapshotCommand(std::span<uint8_t> frame, uint16_t number);

// The registers a reply to a read holds, each by its number.
class RegisterBlock {
 public:
  RegisterBlock(uint16_t start, std::span<const uint8_t> data) : start_(start), data_(data) {}
  // The float of registers r and r + 1; the status word of register r (high byte first);
  // the snapshot number of register r (low byte first). None outside the block.
  std::optional<float> Float(uint16_t r) const;
  std::optional<uint16_t> Status(uint16_t r) const;
  std::optional<uint16_t> SnapshotNumber(uint16_t r) const;
  std::optional<Identification> IdentificationWord(uint16_t r) const;

 private:
  // Registers r .. r + count - 1 in the data; none unless all of them stand there.
  std::optional<std::span<const uint8_t>> At(uint16_t r, int count) const;

  uint16_t start_;
  std::span<const uint8_t> data_;
};

// The answer to the read: the read's address and function, a byte count of two a register,
// exactly that many data bytes and a good CRC.
std::optional<RegisterBlock> InputRegistersReply(std::span<const uint8_t> reply, const RegisterRead& read);
// The answer to the object read of the user text from the address: the address and
// function, the response length of the 32 text bytes and a good CRC.
std::optional<std::array<uint8_t, UserTextLength>> UserTextReply(std::span<const uint8_t> reply, uint8_t address);
// The reply acknowledges the write request: a sound reply (the receive keeps only those) from
// the address written to, with the function of the request; an exception sets its top bit.
bool AcknowledgesWrite(std::span<const uint8_t> reply, std::span<const uint8_t> request);

}  // namespace modbus
