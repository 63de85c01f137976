// Finds FT1.2 frames (IEC 60870-5-1) in the received byte stream by their start byte and
// length: the fixed frame 10 C A CS 16 and the variable frame 68 L L 68 ... CS 16. A
// pause within a frame, or a header that does not hold together, drops what came so far.
// Checksum and end byte are left to the station.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class Ft12Framer {
 public:
  // Takes the byte received at atUs; returns the frame it completes.
  std::optional<std::vector<uint8_t>> Feed(uint8_t byte, int64_t atUs, int64_t maxPauseUs);
  void Reset() { bytes_.clear(); }

 private:
  bool HeaderHolds() const;
  int ExpectedLength() const;

  std::vector<uint8_t> bytes_;
  int64_t lastUs_ = 0;
};

}  // namespace sim
