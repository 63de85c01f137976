// CRC-16 of the Modbus serial line (reflected polynomial 0xA001, start 0xFFFF), table
// driven. The CRC goes out low-order byte first; ModbusCrc16 returns that byte in its
// upper eight bits, so the value reads in the order of the bytes on the line.
#pragma once

#include <cstdint>

namespace modbus {

uint16_t ModbusCrc16(const uint8_t* bytes, int length);
// Fills the last two bytes of a frame of the given full length with its CRC.
void ModbusAppendCrc(uint8_t* frame, int length);
// A frame of fewer than 4 bytes fails; otherwise its last two bytes must be the CRC of the rest.
bool ModbusCheckCrc(const uint8_t* frame, int length);

}  // namespace modbus
