// Where the instruments' replies go: the simulated line of the tests, or a pseudo-terminal.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/SimulatedLine.h"

namespace sim {

class Transmitter {
 public:
  virtual ~Transmitter() = default;
  // Sends bytes back to back at the line's baud rate, the first starting at startUs (or
  // when the line is free). Returns the time the last byte has gone out.
  virtual int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) = 0;
};

class WireTransmitter final : public Transmitter {
 public:
  explicit WireTransmitter(platform::SimulatedLine& wire) : wire_(wire) {}
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override {
    return wire_.Transmit(bytes, startUs);
  }

 private:
  platform::SimulatedLine& wire_;
};

}  // namespace sim
