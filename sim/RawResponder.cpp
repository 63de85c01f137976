#include "sim/RawResponder.h"

#include <algorithm>

namespace sim {

namespace {

bool EndsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

}  // namespace

RawResponder::~RawResponder() {
  if (wire_) wire_->Attach(nullptr);
}

void RawResponder::Answer(std::vector<uint8_t> request, std::vector<uint8_t> reply, int64_t delayUs) {
  rules_.push_back({std::move(request), std::move(reply), delayUs});
}

void RawResponder::AttachTo(Wire& wire) {
  wire_ = &wire;
  transmitter_ = &wire;
  wire.Attach(this);
}

void RawResponder::ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings&) {
  received_.push_back(byte);
  sinceAnswer_.push_back(byte);
  // The first matching rule wins: with {16} added before {4A, 16}, the longer one is never
  // reached. Clearing keeps answered bytes out of the next match.
  for (const Rule& rule : rules_) {
    if (rule.Request.empty() || !EndsWith(sinceAnswer_, rule.Request)) continue;
    if (transmitter_) transmitter_->Transmit(rule.Reply, atUs + rule.DelayUs);
    sinceAnswer_.clear();
    return;
  }
}

}  // namespace sim
