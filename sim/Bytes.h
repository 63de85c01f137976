// Little-endian byte images of the values the instruments exchange: 16-bit integers and
// IEEE 754 singles, least significant byte first, whatever the host's byte order.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace sim {

inline void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t(value >> 8));
}

inline void AppendFloat(std::vector<uint8_t>& out, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(bits >> shift));
}

inline uint16_t ReadU16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

inline float ReadFloat(const uint8_t* bytes) {
  const uint32_t bits =
      uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  return std::bit_cast<float>(bits);
}

}  // namespace sim
