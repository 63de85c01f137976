// An instrument's configuration read into a file's form, and a file's configuration written
// to the instrument at the main window's selections: identified, planned against what a poll
// pass reads, only the fields that differ written through the settings and user text dialogs,
// each verified by a second pass. config and site share it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ctl/CtlOptions.h"
#include "app/ctl/CtlSession.h"
#include "app/ctl/commands/PollPass.h"
#include "app/ctl/commands/RunRecord.h"
#include "config/ConfigFile.h"

namespace app {

// The words after a command's first one, which names what it does ("read", "write", "apply").
std::vector<std::string> SubcommandWords(const CtlOptions& options);

// The instrument's configuration from one pass at the main window's selections; none when
// a value did not come or cannot stand in a file, each such key then in missing.
std::optional<config::Configuration> ConfigurationRead(CtlSession& s, const PassReading& pass,
                                                       std::vector<std::string>& missing);

enum class WriteOutcome {
  Absent,          // no instrument answered
  OtherType,       // an instrument of another type answered; nothing written
  NothingToWrite,  // it holds what the file holds
  Planned,         // a dry run: the plan, no write
  Refused,         // the dialog refused a value, or an error box ended the write
  Written,         // written, not verified
  Verified,        // every field written was read back as written
  NotVerified,
};

struct WriteOptions {
  bool WithLink = false;  // also the file's protocol, address and baud rate
  bool DryRun = false;
  bool Verify = false;
  bool Print = false;  // the plan and the verification table on standard output
};

struct WriteResult {
  WriteOutcome Outcome = WriteOutcome::Absent;
  uint8_t FoundType = 0;            // the type that answered
  std::vector<std::string> Fields;  // the keys of the fields written, or to be written in a dry run
};

// record, when there is one, gets the model line and the fields.
WriteResult WriteConfiguration(CtlSession& s, const config::Configuration& c, const WriteOptions& options,
                               RunRecord* record);

}  // namespace app
