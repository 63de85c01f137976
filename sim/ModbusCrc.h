// The simulator's own CRC-16 of the Modbus serial line (reflected polynomial 0xA001, start
// 0xFFFF), computed bit by bit. It shares nothing with the program's table-driven CRC, so
// that a fault in the program's shows in every scenario test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// The CRC as a number; it goes out low-order byte first.
uint16_t ModbusCrc(const uint8_t* bytes, size_t length);
// Appends the CRC of the frame's bytes, low-order byte first.
void AppendModbusCrc(std::vector<uint8_t>& frame);
// A frame of at least 4 bytes whose last two are the CRC of the rest.
bool ModbusCrcHolds(const std::vector<uint8_t>& frame);

}  // namespace sim
