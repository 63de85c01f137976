/*
 * Answers the program's requests by counting bytes written against bytes arrived, both as running
 * totals that are not reset between requests. When they meet, the request is complete and the next
 * reply is sent, if one is left.
 */
#include "ScriptPeer.h"

#include "modbus/ModbusCrc.h"

namespace fuzz {

ScriptPeer::ScriptPeer(platform::SimulatedLine& line, std::deque<Reply> replies)
    : line_(line), replies_(std::move(replies)) {
  line_.Attach(this);
}

void ScriptPeer::ByteArrived(uint8_t, int64_t atUs, const platform::LineSettings&) {
  const auto& writes = line_.Writes();
  for (; writesSeen_ < writes.size(); ++writesSeen_) bytesExpected_ += writes[writesSeen_].Bytes.size();
  // Two 8-byte requests, one after the other, are answered at the 8th and the 16th byte.
  if (++bytesHeard_ < bytesExpected_) return;
  const bool answered = !replies_.empty();
  // Called before the reply is taken, so Remaining() still counts it.
  if (OnRequest) OnRequest(answered);
  if (!answered) return;
  const Reply reply = std::move(replies_.front());
  replies_.pop_front();
  Answer(reply, atUs);
}

void ScriptPeer::Answer(const Reply& reply, int64_t requestEndUs) {
  Bytes data = reply.Data;
  if (reply.WithCrc) {
    data.resize(data.size() + 2);
    modbus::ModbusAppendCrc(data.data(), int(data.size()));
  }
  const int64_t startUs = requestEndUs + reply.TurnaroundMs * int64_t{1000};
  if (!reply.Cut) {
    line_.Transmit(data, startUs);
    return;
  }
  // The cut falls after any CRC is added: 7 bytes go as 3 and 4.
  const auto half = data.begin() + std::ptrdiff_t(data.size() / 2);
  const int64_t firstEndUs = line_.Transmit(Bytes(data.begin(), half), startUs);
  line_.Transmit(Bytes(half, data.end()), firstEndUs + CutPauseUs);
}

}  // namespace fuzz
