#include "RecordingOpener.h"

namespace fuzz {

namespace {

class RecordingPort final : public platform::SerialPort {
 public:
  RecordingPort(std::unique_ptr<platform::SerialPort> inner, RecordingOpener& log)
      : inner_(std::move(inner)), log_(log) {}
  bool SetLine(const platform::LineSettings& settings) override { return inner_->SetLine(settings); }
  bool SetTimeouts(const platform::Timeouts& timeouts) override { return inner_->SetTimeouts(timeouts); }
  int Write(const uint8_t* data, int n) override {
    log_.Wrote();
    return inner_->Write(data, n);
  }
  int Read(uint8_t* data, int n) override {
    const int read = inner_->Read(data, n);
    if (read > 0) log_.Read(data, read);
    return read;
  }
  int BytesWaiting() override { return inner_->BytesWaiting(); }
  bool TakeReceiveError() override { return inner_->TakeReceiveError(); }
  bool Vanished() const override { return inner_->Vanished(); }

 private:
  std::unique_ptr<platform::SerialPort> inner_;
  RecordingOpener& log_;
};

}  // namespace

std::unique_ptr<platform::SerialPort> RecordingOpener::Open(const std::string& name) {
  auto port = inner_.Open(name);
  if (!port) return nullptr;
  return std::make_unique<RecordingPort>(std::move(port), *this);
}

}  // namespace fuzz
