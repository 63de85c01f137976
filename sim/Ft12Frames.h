// FT1.2 frames of IEC 60870-5-1 built whole: start bytes, length, checksum (the 8-bit sum
// of control field, address and user data) and end byte.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// 10 C A CS 16
std::vector<uint8_t> Ft12FixedFrame(uint8_t control, uint8_t address);
// 68 L L 68 C A user data CS 16
std::vector<uint8_t> Ft12VariableFrame(uint8_t control, uint8_t address, const std::vector<uint8_t>& userData);

}  // namespace sim
