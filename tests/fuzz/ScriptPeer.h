// The far end of the simulated line for a fuzz run: it waits until the whole frame the
// program wrote has arrived and answers it with the next reply of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "FuzzInput.h"
#include "tests/doubles/SimulatedLine.h"

namespace fuzz {

class ScriptPeer final : public sim::LinePeer {
 public:
  // The pause that cuts a reply in two: longer than the reply timer's period at any baud rate.
  static constexpr int64_t CutPauseUs = 80000;

  ScriptPeer(platform::SimulatedLine& line, std::deque<Reply> replies);

  // A whole request has arrived; answered tells whether a reply was left for it.
  std::function<void(bool answered)> OnRequest;
  size_t Remaining() const { return replies_.size(); }

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) override;
  void Advance(int64_t) override {}

 private:
  void Answer(const Reply& reply, int64_t requestEndUs);

  platform::SimulatedLine& line_;
  std::deque<Reply> replies_;
  size_t writesSeen_ = 0;     // writes of the program counted into expected_
  size_t bytesExpected_ = 0;  // bytes the program has written so far
  size_t bytesHeard_ = 0;     // of those, the bytes that have arrived
};

}  // namespace fuzz
