// The two directions of the line the instruments sit on: what reaches them (a LinePeer is told
// of each byte) and where their replies go (a Transmitter). A pseudo-terminal is one such line,
// the simulated line of the tests (tests/doubles/) another: a Wire, both ways in one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/SerialPort.h"

namespace sim {

class LinePeer {
 public:
  virtual ~LinePeer() = default;
  // A byte sent by the program has fully arrived at the far end at atUs.
  virtual void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) = 0;
  // Time has reached nowUs and no byte arrives before it: lets the far end see silence.
  virtual void Advance(int64_t nowUs) = 0;
};

class Transmitter {
 public:
  virtual ~Transmitter() = default;
  // Sends bytes back to back at the line's baud rate, the first starting at startUs (or
  // when the line is free). Returns the time the last byte has gone out.
  virtual int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) = 0;
};

// A line that tells one far end of the bytes it carries and carries its replies back.
class Wire : public Transmitter {
 public:
  // Nothing detaches the far end there was.
  virtual void Attach(LinePeer* peer) = 0;
};

}  // namespace sim
