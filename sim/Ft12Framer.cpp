#include "sim/Ft12Framer.h"

#include "sim/Ft12Frames.h"

namespace sim {

std::optional<std::vector<uint8_t>> Ft12Framer::Feed(uint8_t byte, int64_t atUs, int64_t maxPauseUs) {
  if (!bytes_.empty() && atUs - lastUs_ > maxPauseUs) bytes_.clear();
  lastUs_ = atUs;
  if (bytes_.empty() && byte != Ft12StartFixed && byte != Ft12StartVariable) return std::nullopt;
  bytes_.push_back(byte);
  if (!HeaderHolds()) {
    bytes_.clear();
    return std::nullopt;
  }
  if (int(bytes_.size()) < ExpectedLength()) return std::nullopt;
  std::vector<uint8_t> frame;
  frame.swap(bytes_);
  return frame;
}

// A variable frame repeats its start byte and its length L (at least C and A).
bool Ft12Framer::HeaderHolds() const {
  if (bytes_[0] == Ft12StartFixed) return true;
  const size_t n = bytes_.size();
  if (n >= 2 && bytes_[1] < 2) return false;
  if (n >= 3 && bytes_[2] != bytes_[1]) return false;
  return n < 4 || bytes_[3] == Ft12StartVariable;
}

int Ft12Framer::ExpectedLength() const {
  if (bytes_[0] == Ft12StartFixed) return Ft12FixedLength;
  return bytes_.size() < 2 ? 4 : bytes_[1] + 6;
}

}  // namespace sim
