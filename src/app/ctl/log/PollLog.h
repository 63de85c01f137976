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
  ~PollLog();
  PollLog(const PollLog&) = delete;
  PollLog& operator=(const PollLog&) = delete;

  // The instrument is identified and its first pass about to start: its columns, the header.
  void Begin();
  // A pass has ended: its row when one is due; the next pass starts with no values.
  void PassEnded();
  // The rows go to standard output, which then holds them alone.
  bool OnStandardOutput() const { return file_->OnStandardOutput(); }

 private:
  CtlSession& s_;
  std::string path_;
  int64_t intervalUs_;
  std::optional<shell::LogFile> file_;
  shell::PassRecord record_;
  std::vector<shell::LogColumn> columns_;
  std::optional<int64_t> lastRowUs_;
};

}  // namespace app
