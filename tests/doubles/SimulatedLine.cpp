#include "tests/doubles/SimulatedLine.h"

#include <algorithm>

namespace platform {

namespace {

class SimulatedPort final : public SerialPort {
 public:
  explicit SimulatedPort(SimulatedLine& line) : line_(line) {
    line_.SetOpened(true);
    line_.PurgeArrived();
  }
  ~SimulatedPort() override { line_.SetOpened(false); }
  bool SetLine(const LineSettings& settings) override {
    line_.SetSettings(settings);
    return true;
  }
  bool SetTimeouts(const Timeouts& timeouts) override {
    line_.SetTimeouts(timeouts);
    return true;
  }
  int Write(const uint8_t* data, int n) override { return line_.ProgramWrite(data, n); }
  int Read(uint8_t* data, int n) override { return line_.ProgramRead(data, n); }
  int BytesWaiting() override { return line_.ProgramBytesWaiting(); }
  bool TakeReceiveError() override { return line_.ProgramTakeReceiveError(); }
  bool Vanished() const override { return line_.Unplugged; }

 private:
  SimulatedLine& line_;
};

}  // namespace

int64_t SimulatedLine::ByteUs() const { return (11 * int64_t{1000000} + settings_.Baud / 2) / settings_.Baud; }

int64_t SimulatedLine::Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) {
  return Transmit(bytes, startUs, {});
}

int64_t SimulatedLine::Transmit(const std::vector<uint8_t>& bytes, int64_t startUs,
                                const std::vector<bool>& badParity) {
  int64_t at = std::max(startUs, toProgramFreeUs_);
  for (size_t i = 0; i < bytes.size(); ++i) {
    at += ByteUs();
    toProgram_.push_back({at, bytes[i], {}, i < badParity.size() && badParity[i]});
  }
  toProgramFreeUs_ = at;
  return at;
}

void SimulatedLine::PurgeArrived() {
  AdvanceToNow();
  const int64_t now = clock_.NowUs();
  while (!toProgram_.empty() && toProgram_.front().AtUs <= now) toProgram_.pop_front();
}

int SimulatedLine::ProgramWrite(const uint8_t* data, int n) {
  AdvanceToNow();
  if (FailWrites || Unplugged) return -1;
  const int64_t now = clock_.NowUs();
  writes_.push_back({now, std::vector<uint8_t>(data, data + n), settings_});
  int64_t at = std::max(now, toPeerFreeUs_);
  for (int i = 0; i < n; ++i) {
    at += ByteUs();
    toPeer_.push_back({at, data[i], settings_});
  }
  toPeerFreeUs_ = at;
  return n;
}

int SimulatedLine::ProgramRead(uint8_t* data, int n) {
  AdvanceToNow();
  if (Unplugged) return 0;
  const int64_t now = clock_.NowUs();
  int count = 0;
  const bool checked = ChecksParity && settings_.Parity == Parity::Even;
  while (count < n && !toProgram_.empty() && toProgram_.front().AtUs <= now) {
    receiveError_ = receiveError_ || (checked && toProgram_.front().BadParity);
    data[count++] = toProgram_.front().Byte;
    toProgram_.pop_front();
  }
  if (count > 0) reads_.push_back({now, std::vector<uint8_t>(data, data + count)});
  return count;
}

int SimulatedLine::ProgramBytesWaiting() {
  AdvanceToNow();
  if (Unplugged) return 0;
  const int64_t now = clock_.NowUs();
  return int(std::count_if(toProgram_.begin(), toProgram_.end(), [now](const Pending& p) { return p.AtUs <= now; }));
}

bool SimulatedLine::ProgramTakeReceiveError() {
  const bool error = receiveError_;
  receiveError_ = false;
  return error;
}

void SimulatedLine::AdvanceToNow() {
  const int64_t now = clock_.NowUs();
  while (!toPeer_.empty() && toPeer_.front().AtUs <= now) {
    const Pending p = toPeer_.front();
    toPeer_.pop_front();
    if (peer_) {
      peer_->Advance(p.AtUs);
      peer_->ByteArrived(p.Byte, p.AtUs, p.Settings);
    }
  }
  if (peer_) peer_->Advance(now);
}

std::unique_ptr<SerialPort> SimulatedPortOpener::Open(const std::string& name) {
  const auto it = lines_.find(name);
  if (it == lines_.end() || it->second->Unplugged) {
    lastError_ = {OpenFailure::NoSuchPort, "no simulated line of that name"};
  } else if (it->second->Opened()) {
    lastError_ = {OpenFailure::Busy, "the simulated line is open"};
  } else if (it->second->FailOpen) {
    lastError_ = {OpenFailure::Other, "the simulated line refuses to open"};
  } else {
    lastError_ = {};
    return std::make_unique<SimulatedPort>(*it->second);
  }
  return nullptr;
}

}  // namespace platform
