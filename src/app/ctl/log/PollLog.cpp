#include "app/ctl/log/PollLog.h"

namespace app {

namespace {

// Runs a step of the log; its error ends the command.
template <class Step>
void Logging(Step step) {
  try {
    step();
  } catch (const shell::LogError& e) {
    throw CtlInterrupt{ExitUsage, std::string("--csv: ") + e.what()};
  }
}

}  // namespace

PollLog::PollLog(CtlSession& s, const std::string& path, int intervalS)
    : s_(s), path_(path), intervalUs_(int64_t{intervalS} * 1000000), record_(s.Form.State()) {
  Logging([this] { file_.emplace(path_); });
}

PollLog::~PollLog() { s_.Form.Panel().RemoveListener(record_); }

void PollLog::Begin() {
  const serial::MainState& state = s_.Form.State();
  columns_ = shell::LogColumns(state.DeviceType, state.DeviceVersion, s_.Form.Link().ProtocolIsFt12());
  Logging([this] { file_->Begin(shell::LogHeader(columns_)); });
  record_.Clear();
  s_.Form.Panel().RemoveListener(record_);
  s_.Form.Panel().AddListener(record_);
}

void PollLog::PassEnded() {
  const int64_t nowUs = s_.App.Clock().NowUs();
  if (!lastRowUs_ || nowUs - *lastRowUs_ >= intervalUs_) {
    Logging([this] { file_->Append(record_.Row(columns_, s_.App.Clock().Local())); });
    lastRowUs_ = nowUs;
  }
  record_.Clear();
}

}  // namespace app
