// FT1.2 frames of IEC 60870-5-1, the simulator's one framing: start bytes, length, checksum
// (the 8-bit sum of control field, address and user data) and end byte.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

constexpr uint8_t Ft12StartFixed = 0x10;
constexpr uint8_t Ft12StartVariable = 0x68;
constexpr uint8_t Ft12End = 0x16;
constexpr int Ft12FixedLength = 5;

// 10 C A CS 16
std::vector<uint8_t> Ft12FixedFrame(uint8_t control, uint8_t address);
// 68 L L 68 C A user data CS 16
std::vector<uint8_t> Ft12VariableFrame(uint8_t control, uint8_t address, const std::vector<uint8_t>& userData);
// A whole frame of either kind whose length, checksum and end byte hold (the framer has
// checked the variable frame's repeated header).
bool Ft12FrameSound(const std::vector<uint8_t>& frame);

}  // namespace sim
