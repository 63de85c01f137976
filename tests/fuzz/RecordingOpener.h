// Opens the ports of another opener and watches the program's side of them: the bytes it
// has read since it last wrote are the reply of the exchange in progress. This is what the
// checks hold the program's output against, without trusting its own RxBuffer or RxCount.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "platform/SerialPort.h"

namespace fuzz {

class RecordingOpener final : public platform::PortOpener {
 public:
  explicit RecordingOpener(platform::PortOpener& inner) : inner_(inner) {}

  std::unique_ptr<platform::SerialPort> Open(const std::string& name) override;
  platform::OpenError LastError() const override { return inner_.LastError(); }

  // The bytes read since the last write: the reply of the current exchange so far.
  const Bytes& Reply() const { return reply_; }
  // Runs at each write, before it, with the reply of the exchange the write ends.
  std::function<void(const Bytes& reply)> OnExchangeEnd;

  void Wrote() {
    if (OnExchangeEnd) OnExchangeEnd(reply_);
    reply_.clear();
  }
  void Read(const uint8_t* data, int n) { reply_.insert(reply_.end(), data, data + n); }

 private:
  platform::PortOpener& inner_;
  Bytes reply_;
};

}  // namespace fuzz
