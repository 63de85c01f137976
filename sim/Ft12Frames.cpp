#include "sim/Ft12Frames.h"

#include <algorithm>
#include <numeric>

namespace sim {

namespace {

// The sum of the bytes between the header and the checksum: control field, address, user data.
uint8_t Checksum(const std::vector<uint8_t>& frame) {
  const int header = frame[0] == Ft12StartFixed ? 1 : 4;
  return uint8_t(std::accumulate(frame.begin() + header, frame.end() - 2, 0u));
}

}  // namespace

std::vector<uint8_t> Ft12FixedFrame(uint8_t control, uint8_t address) {
  std::vector<uint8_t> frame{Ft12StartFixed, control, address, 0, Ft12End};
  frame[3] = Checksum(frame);
  return frame;
}

std::vector<uint8_t> Ft12VariableFrame(uint8_t control, uint8_t address, const std::vector<uint8_t>& userData) {
  const uint8_t length = uint8_t(userData.size() + 2);
  std::vector<uint8_t> frame(userData.size() + 8);
  frame[0] = frame[3] = Ft12StartVariable;
  frame[1] = frame[2] = length;
  frame[4] = control;
  frame[5] = address;
  std::copy(userData.begin(), userData.end(), frame.begin() + 6);
  frame[frame.size() - 2] = Checksum(frame);
  frame.back() = Ft12End;
  return frame;
}

bool Ft12FrameSound(const std::vector<uint8_t>& f) {
  const size_t n = f.size();
  const bool fixed = n == size_t(Ft12FixedLength) && f[0] == Ft12StartFixed;
  const bool variable = n >= 8 && f[0] == Ft12StartVariable && n == size_t(f[1]) + 6;
  return (fixed || variable) && f[n - 2] == Checksum(f) && f[n - 1] == Ft12End;
}

}  // namespace sim
