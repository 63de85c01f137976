// The measurement log of a poll (--csv): a row for each pass the poll completes, at most one
// every interval, with what the instrument sent in that pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ctl/CtlSession.h"
#include "shell/LogFile.h"
#include "shell/MeasurementLog.h"

namespace app {

class PollLog {
 public:
  // Opens the file, before anything is sent. Every error of the log ends the command
  // (CtlInterrupt, exit 2) with the rows written so far kept.
  PollLog(CtlSession& s, const std::string& path, int intervalS);

  // The instrument is identified and its first pass about to start: its columns, the header.
  void Begin();
  // A pass has ended with these values: its row when one is due.
  void PassEnded(const shell::PassValues& values);
  // The rows go to standard output, which then holds them alone.
  bool OnStandardOutput() const { return file_->OnStandardOutput(); }

 private:
  CtlSession& s_;
  std::string path_;
  int64_t intervalUs_;
  std::optional<shell::LogFile> file_;
  std::vector<shell::LogColumn> columns_;
  std::optional<int64_t> lastRowUs_;
};

}  // namespace app
