// The smallest far end for low-level tests: answers given byte frames with given bytes,
// whatever the line settings, and keeps everything it received.
//
//   sim::RawResponder far;
//   far.Answer({0x10, 0x49, 0x01, 0x4A, 0x16}, {0xE5});
//   far.AttachTo(wire);
#pragma once

#include <cstdint>
#include <vector>

#include "sim/Transmitter.h"

namespace sim {

class RawResponder final : public LinePeer {
 public:
  ~RawResponder() override;

  // Whenever the bytes received since the last answer end with request, reply starts
  // delayUs after the request's last byte.
  void Answer(std::vector<uint8_t> request, std::vector<uint8_t> reply, int64_t delayUs = 500);
  void AttachTo(Wire& wire);
  void SetTransmitter(Transmitter* transmitter) { transmitter_ = transmitter; }
  const std::vector<uint8_t>& Received() const { return received_; }

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) override;
  void Advance(int64_t) override {}

 private:
  struct Rule {
    std::vector<uint8_t> Request;
    std::vector<uint8_t> Reply;
    int64_t DelayUs;
  };

  std::vector<Rule> rules_;
  std::vector<uint8_t> received_;
  std::vector<uint8_t> sinceAnswer_;
  Wire* wire_ = nullptr;
  Transmitter* transmitter_ = nullptr;
};

}  // namespace sim
