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
    : s_(s), path_(path), intervalUs_(int64_t{intervalS} * 1000000) {
  Logging([this] { file_.emplace(path_); });
}

void PollLog::Begin() {
  const serial::MainState& state = s_.Form.State();
  columns_ = shell::LogColumns(state.DeviceType, state.DeviceVersion, s_.Form.Service().PollReadsClock());
  Logging([this] { file_->Begin(shell::LogHeader(columns_)); });
}

void PollLog::PassEnded(const shell::PassValues& values) {
  const int64_t nowUs = s_.App.Clock().NowUs();
  if (lastRowUs_ && nowUs - *lastRowUs_ < intervalUs_) return;
  Logging([&] { file_->Append(shell::LogRow(columns_, s_.App.Clock().Local(), values)); });
  lastRowUs_ = nowUs;
}

}  // namespace app
