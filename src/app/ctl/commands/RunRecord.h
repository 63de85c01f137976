// The commissioning record of --report: one JSON object a run of set, text, calibrate or
// snapshot write, appended as one line (JSON Lines) to the file a field engineer keeps for
// a site. The file is only ever appended to.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ctl/CtlOptions.h"
#include "app/ctl/CtlSession.h"
#include "platform/Clock.h"

namespace app {

// A value of a field: as printed, and as JSON (null for a single that is not a number).
struct RecordValue {
  std::string Text;
  std::string Json;
};
RecordValue NumberValue(long long n);
RecordValue SingleValue(float value);
RecordValue StringValue(std::string text);

// One field written: what it held before, what was sent, what was read back and whether
// that is what was sent; whether the instrument acknowledged the write. Each where known.
struct RecordField {
  std::string Name;
  std::optional<RecordValue> Before;
  std::optional<RecordValue> Sent;
  std::optional<RecordValue> After;
  std::optional<bool> Verified;
  std::optional<bool> Acknowledged;
};

struct RunRecord {
  platform::LocalTime Time;  // when the run started
  std::string Command;
  std::string Port;      // as typed (--port), or the window's selection without it
  std::string PortPath;  // the device that name opens
  int Baud = 0;
  std::string Protocol;  // as the main window names it: "FT1.2", "MODBUS"
  int Address = 0;
  std::optional<std::string> Model;  // the model line of the instrument identified
  std::vector<RecordField> Fields;
  std::optional<int> Exit;  // this record's own exit code; the run's when none
};

// The records of a run that writes one for each instrument it meets (site apply).
class RunRecords {
 public:
  explicit RunRecords(RunRecord start) : start_(std::move(start)) {}
  // A new record at the main window's connection now, kept until the run ends.
  RunRecord& Add(CtlSession& s);
  const std::deque<RunRecord>& All() const { return records_; }

 private:
  RunRecord start_;
  std::deque<RunRecord> records_;  // a record added stays where it is
};

// ISO 8601 local time with its UTC offset: "2026-12-24T11:40:05+03:00".
std::string IsoLocalTime(const platform::LocalTime& time);

// The record as one line of JSON, without the line break.
std::string RecordLine(const RunRecord& record, int exitCode);

// With --report FILE among the arguments: opens FILE for appending, before anything is
// sent, and has the session append the run's record once its exit code is known, however
// the run ends. The record starts with the time and the main window's connection; the
// command fills in the rest. Null without --report. A file that cannot be opened for
// appending ends the run (CtlInterrupt, exit 2).
std::shared_ptr<RunRecord> StartRecord(CtlSession& s, const std::string& command, const CommandArguments& arguments);
// The same for a run of several records, each appended as its own line; none at all is
// appended when the run added none.
std::shared_ptr<RunRecords> StartRecords(CtlSession& s, const std::string& command, const CommandArguments& arguments);

}  // namespace app
