#include "sim/ModbusCrc.h"

namespace sim {

uint16_t ModbusCrc(const uint8_t* bytes, size_t length) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  return crc;
}

void AppendModbusCrc(std::vector<uint8_t>& frame) {
  const uint16_t crc = ModbusCrc(frame.data(), frame.size());
  frame.push_back(uint8_t(crc & 0xFF));
  frame.push_back(uint8_t(crc >> 8));
}

bool ModbusCrcHolds(const std::vector<uint8_t>& frame) {
  const size_t n = frame.size();
  if (n < 4) return false;
  const uint16_t crc = ModbusCrc(frame.data(), n - 2);
  return frame[n - 2] == uint8_t(crc & 0xFF) && frame[n - 1] == uint8_t(crc >> 8);
}

}  // namespace sim
