// The instrument's Modbus data: input registers read with function 0x04 (written with
// 0x10), numbered objects read with 0x14 and written with 0x15, and the encodings of their
// contents. Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>

#include "catalog/Quantities.h"
#include "link/Panel.h"

namespace modbus {

// Function codes in use (the Modbus standard's names in brackets).
inline constexpr uint8_t FunctionReadInputRegisters = 0x04;
inline constexpr uint8_t FunctionWriteMultipleRegisters = 0x10;
inline constexpr uint8_t FunctionObjectRead = 0x14;   // [Read File Record]
inline constexpr uint8_t FunctionObjectWrite = 0x15;  // [Write File Record]

inline constexpr uint8_t BroadcastAddress = 0;

// Registers and register blocks.
inline constexpr uint16_t RegisterIdentification = 10;
inline constexpr uint16_t RegisterStatus = 11;
inline constexpr uint16_t RegisterSnapshotNumber = 61;  // then the stored values
inline constexpr uint16_t SnapshotRegisterCount = 33;
inline constexpr uint16_t RegisterKt = catalog::Facts(serial::Quantity::Kt).ModbusRegister;
inline constexpr uint16_t RegisterKn = catalog::Facts(serial::Quantity::Kn).ModbusRegister;
// The blocks the ratios and the setpoints are read in, whatever the type.
inline constexpr uint16_t RatiosStart = RegisterKt;
inline constexpr uint16_t RatiosCount = 4;
inline constexpr uint16_t SetpointsStart = 110;
inline constexpr uint16_t SetpointsCount = 20;

// Objects.
inline constexpr uint16_t ObjectAddress = 1;
inline constexpr uint16_t ObjectBaudCode = 2;  // one byte, a code of catalog/BaudRates.h
inline constexpr uint16_t ObjectProtocol = 3;
inline constexpr uint16_t ObjectUserText = 201;
inline constexpr int UserTextLength = 32;
// Frame offset of the first object byte in a 0x14 reply.
inline constexpr int ObjectReplyDataOffset = 5;

// The name of an object ("address", "baud rate code", "protocol", "user text"); none for
// an object the instrument does not have.
const char* ObjectName(uint16_t object);

// The input register holding a quantity's float (its first of two registers).
uint16_t QuantityRegister(serial::Quantity quantity);
// The register of a measured quantity's stored value in the snapshot: laid out like the
// live registers 12 to 43, 50 registers further on.
uint16_t SnapshotRegister(serial::Quantity quantity);
// The quantity whose float starts at the register, for a device type (register 14 is I on
// the single-phase ammeter, Ia on the others); none for other registers.
std::optional<serial::Quantity> RegisterQuantity(uint8_t deviceType, uint16_t reg);
// The measured quantity whose stored value starts at the register of the snapshot.
std::optional<serial::Quantity> SnapshotQuantity(uint8_t deviceType, uint16_t reg);

// Register contents at a frame offset.
// Float: IEEE 754 single, the bytes in the order of its little-endian image.
float DecodeFloat(const uint8_t* frame, int offset);
void EncodeFloat(uint8_t* frame, int offset, float value);
// Status word: unsigned 16 bits, high byte first.
uint16_t DecodeStatus(const uint8_t* frame, int offset);
// Identification word: type code, then firmware version.
struct Identification {
  uint8_t Type;
  uint8_t Version;
};
Identification DecodeIdentification(const uint8_t* frame, int offset);
// Snapshot number: unsigned 16 bits, low byte first.
uint16_t DecodeSnapshotNumber(const uint8_t* frame, int offset);
void EncodeSnapshotNumber(uint8_t* frame, int offset, uint16_t number);

}  // namespace modbus
