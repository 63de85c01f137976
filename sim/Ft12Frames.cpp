/*
 * Builds complete frames ready to send; the caller supplies only control field, address and user
 * data.
 */
#include "sim/Ft12Frames.h"

#include <algorithm>
#include <numeric>

namespace sim {

namespace {

constexpr uint8_t StartFixed = 0x10;
constexpr uint8_t StartVariable = 0x68;
constexpr uint8_t EndByte = 0x16;

}  // namespace

std::vector<uint8_t> Ft12FixedFrame(uint8_t control, uint8_t address) {
  return {StartFixed, control, address, uint8_t(control + address), EndByte};
}

std::vector<uint8_t> Ft12VariableFrame(uint8_t control, uint8_t address, const std::vector<uint8_t>& userData) {
  // L counts C and A too: 3 user bytes give L = 5 and a frame of 11 bytes. One byte of length
  // allows at most 253 user bytes.
  const uint8_t length = uint8_t(userData.size() + 2);
  std::vector<uint8_t> frame(userData.size() + 8);
  frame[0] = frame[3] = StartVariable;
  frame[1] = frame[2] = length;
  frame[4] = control;
  frame[5] = address;
  std::copy(userData.begin(), userData.end(), frame.begin() + 6);
  // Needs the fields copied above; the sum is cut to its low 8 bits.
  frame[frame.size() - 2] = uint8_t(std::accumulate(frame.begin() + 4, frame.end() - 2, 0u));
  frame.back() = EndByte;
  return frame;
}

}  // namespace sim
