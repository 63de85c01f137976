#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/CtlOptions.h"
#include "app/ctl/config/ConfigWrite.h"
#include "app/ctl/config/TextOutput.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
  return text;
}

// The file read and checked whole; std::invalid_argument naming file and key when refused.
config::Configuration ReadFile(const std::string& path) {
  try {
    return config::ReadConfigurationFile(path);
  } catch (const config::FileError& e) {
    throw std::invalid_argument(std::string("config write: ") + e.what() + "; nothing was sent");
  }
}

std::string ReadArguments(const std::vector<std::string>& rest) {
  const CommandArguments a = ParseCommandArguments("config read", rest, {}, {}, rest.empty() ? 0 : 1);
  const std::string out = a.Words.empty() ? "-" : a.Words.front();
  CheckOutputPath("config read", out);
  return out;
}

CommandArguments WriteArguments(const std::vector<std::string>& rest) {
  return ParseCommandArguments("config write", rest, {"--report"}, {"--dry-run", "--verify", "--with-link"}, 1);
}

void CheckConfig(const CtlOptions& o) {
  const std::string what = o.Arguments.empty() ? "" : o.Arguments.front();
  if (what == "read") {
    ReadArguments(SubcommandWords(o));
  } else if (what == "write") {
    ReadFile(WriteArguments(SubcommandWords(o)).Words.front());
  } else {
    throw std::invalid_argument("config: expected read or write");
  }
}

int Read(CtlSession& s, const std::vector<std::string>& rest) {
  const std::string out = ReadArguments(rest);
  const PassReading pass = ReadOnePass(s);
  if (!pass.Found) {
    std::cerr << "mv90ctl: config read: no instrument answers at address " << s.Form.SpinEditAdr.Value()
              << "; no file written\n";
    return ExitNoAnswer;
  }
  std::vector<std::string> missing;
  const auto c = ConfigurationRead(s, pass, missing);
  if (!c) {
    std::cerr << "mv90ctl: config read: the instrument did not bring " << Joined(missing) << "; no file written\n";
    return ExitNoAnswer;
  }
  return WriteOutput("config read", out, config::ConfigurationJson(*c) + "\n") ? ExitOk : ExitUsage;
}

int Outcome(CtlSession& s, const config::Configuration& c, const std::string& path, const WriteResult& r) {
  const int address = s.Form.SpinEditAdr.Value();
  switch (r.Outcome) {
    case WriteOutcome::Absent:
      std::cerr << "mv90ctl: config write: no instrument answers at address " << address << "; nothing written\n";
      return ExitNoAnswer;
    case WriteOutcome::OtherType:
      std::cerr << "mv90ctl: config write: " << path << " is for type " << char(c.Type) << " (" << c.Model
                << "), the instrument at address " << address << " is "
                << shell::ModelLine(r.FoundType, s.Form.State().DeviceVersion) << "; nothing written\n";
      return ExitUsage;
    case WriteOutcome::NothingToWrite:
      std::cout << "nothing to write\n";
      return ExitOk;
    case WriteOutcome::Planned:
    case WriteOutcome::Verified:
      return ExitOk;
    case WriteOutcome::Refused:
      return ExitUsage;
    case WriteOutcome::Written:
      return Identify(s) ? ExitOk : ExitNoAnswer;
    case WriteOutcome::NotVerified:
      return ExitNoAnswer;
  }
  return ExitUsage;
}

int Write(CtlSession& s, const std::vector<std::string>& rest) {
  const CommandArguments a = WriteArguments(rest);
  const std::string& path = a.Words.front();
  const config::Configuration c = ReadFile(path);
  const std::shared_ptr<RunRecord> record = StartRecord(s, "config write", a);
  const WriteOptions options{a.Has("--with-link"), a.Has("--dry-run"), a.Has("--verify"), true};
  return Outcome(s, c, path, WriteConfiguration(s, c, options, record.get()));
}

int Config(CtlSession& s, const CtlOptions& o) {
  return o.Arguments.front() == "read" ? Read(s, SubcommandWords(o)) : Write(s, SubcommandWords(o));
}

}  // namespace

const CtlCommand ConfigCommand{
    "config",
    "  config read [FILE]\n"
    "      Identifies the instrument, reads its ratios, setpoints and user text in one poll pass and\n"
    "      writes its configuration file (docs/config-files.md) to FILE, or to standard output\n"
    "      without FILE or with -. Exit 1 when no instrument answers or a value did not come.\n"
    "  config write FILE [--dry-run] [--verify] [--with-link] [--report R]\n"
    "      Checks FILE whole (a fault: exit 2, nothing sent), identifies the instrument (another\n"
    "      type: exit 2, nothing written), reads what it holds, prints the plan (field, now, in the\n"
    "      file) and writes only the fields that differ, through the settings dialog in its order,\n"
    "      then the user text dialog; \"nothing to write\" when none differs. The file's protocol,\n"
    "      address and baud rate only with --with-link: a clone keeps its own. --dry-run: the plan\n"
    "      only. --verify and --report as for set.\n",
    CheckConfig, Config};

}  // namespace app
