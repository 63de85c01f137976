// Stands between the simulated line and its instruments and, while switched on, sends every
// byte of a request straight back, as an RS-485 adapter that hears itself does.
#pragma once

#include "tests/doubles/SimulatedLine.h"

namespace swarm {

class EchoPeer final : public sim::LinePeer {
 public:
  EchoPeer(platform::SimulatedLine& wire, sim::LinePeer& instruments) : wire_(wire), instruments_(instruments) {
    wire_.Attach(this);
  }
  ~EchoPeer() override { wire_.Attach(nullptr); }
  EchoPeer(const EchoPeer&) = delete;
  EchoPeer& operator=(const EchoPeer&) = delete;

  bool Echo = false;

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) override {
    if (Echo) wire_.Transmit({byte}, atUs);
    instruments_.ByteArrived(byte, atUs, settings);
  }
  void Advance(int64_t nowUs) override { instruments_.Advance(nowUs); }

 private:
  platform::SimulatedLine& wire_;
  sim::LinePeer& instruments_;
};

}  // namespace swarm
