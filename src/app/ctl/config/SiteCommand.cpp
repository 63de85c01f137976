#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/CtlOptions.h"
#include "app/ctl/config/ConfigWrite.h"
#include "app/ctl/config/TextOutput.h"
#include "app/ctl/discover/DiscoverReport.h"
#include "app/ctl/discover/DiscoverSweep.h"
#include "config/SiteFile.h"

namespace app {

namespace {

// The main window at an instrument's connection, as the user would set it.
void SelectLink(shell::TFormMain& form, Protocol protocol, int baud, int address) {
  SelectSetting(form, {protocol, baud});
  form.SpinEditAdr.SetValue(address);
}

struct ReadRequest {
  std::string Out;
  SweepRange Range;
};

ReadRequest ReadArguments(const std::vector<std::string>& rest) {
  const CommandArguments a = ParseCommandArguments("site read", rest, {"--addresses", "--bauds", "--protocols"}, {}, 1);
  CheckOutputPath("site read", a.Words.front());
  return {a.Words.front(), ParseSweepRange(a)};
}

CommandArguments ApplyArguments(const std::vector<std::string>& rest) {
  return ParseCommandArguments("site apply", rest, {"--report"}, {"--dry-run"}, 1);
}

// The file read and checked whole; std::invalid_argument naming file and key when refused.
config::Site ReadFile(const std::string& path) {
  try {
    return config::ReadSiteFile(path);
  } catch (const config::FileError& e) {
    throw std::invalid_argument(std::string("site apply: ") + e.what() + "; nothing was sent");
  }
}

void CheckSite(const CtlOptions& o) {
  const std::string what = o.Arguments.empty() ? "" : o.Arguments.front();
  if (what == "read") {
    ReadArguments(SubcommandWords(o));
  } else if (what == "apply") {
    ReadFile(ApplyArguments(SubcommandWords(o)).Words.front());
  } else {
    throw std::invalid_argument("site: expected read or apply");
  }
}

int Read(CtlSession& s, const std::vector<std::string>& rest) {
  const ReadRequest request = ReadArguments(rest);
  const std::string& out = request.Out;
  std::vector<FoundInstrument> found;
  Sweep(s.Form, request.Range.Addresses, SettingsToTry(s.Form, request.Range),
        {{}, [&found](const FoundInstrument& f) { found.push_back(f); }});
  config::Site site{s.Form.ComboBoxNumCom.Text(), IsoLocalTime(s.App.Clock().Local()), {}};
  bool whole = !found.empty();
  for (const FoundInstrument& f : found) {
    SelectLink(s.Form, f.Setting.LinkProtocol, f.Setting.Baud, f.Address);
    std::vector<std::string> missing;
    const auto c = ConfigurationRead(s, ReadOnePass(s), missing);
    std::cout << FoundLine(f) << "\t" << (c ? "read" : "not read") << "\n";
    if (c) site.Instruments.push_back(*c);
    whole &= c.has_value();
  }
  if (site.Instruments.empty()) {
    std::cerr << "mv90ctl: site read: no instrument " << (found.empty() ? "answered" : "was read whole")
              << "; no file written\n";
    return ExitNoAnswer;
  }
  if (!WriteOutput("site read", out, config::SiteJson(site) + "\n")) return ExitUsage;
  return whole ? ExitOk : ExitNoAnswer;
}

struct Said {
  const char* Text;
  int Exit;  // of the instrument's record
};

Said SaidOf(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::Verified:
      return {"verified", ExitOk};
    case WriteOutcome::NothingToWrite:
      return {"nothing to write", ExitOk};
    case WriteOutcome::Planned:
      return {"planned", ExitOk};
    case WriteOutcome::Absent:
      return {"absent", ExitNoAnswer};
    case WriteOutcome::OtherType:
      return {"other type", ExitUsage};
    case WriteOutcome::Refused:
      return {"refused", ExitUsage};
    case WriteOutcome::Written:
    case WriteOutcome::NotVerified:
      break;
  }
  return {"not verified", ExitNoAnswer};
}

std::string FieldList(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ",") + key;
  return text.empty() ? "-" : text;
}

int Apply(CtlSession& s, const std::vector<std::string>& rest) {
  const CommandArguments a = ApplyArguments(rest);
  const config::Site site = ReadFile(a.Words.front());
  const std::shared_ptr<RunRecords> records = StartRecords(s, "site apply", a);
  const WriteOptions options{false, a.Has("--dry-run"), true, false};
  std::cout << "address\ttype\tfields\tresult\n";
  bool all = true;
  for (const config::Configuration& c : site.Instruments) {
    SelectLink(s.Form, c.Protocol == 0 ? Protocol::Ft12 : Protocol::Modbus, c.Baud, c.Address);
    RunRecord* record = records ? &records->Add(s) : nullptr;
    const WriteResult result = WriteConfiguration(s, c, options, record);
    const Said said = SaidOf(result.Outcome);
    std::cout << c.Address << "\t" << char(c.Type) << "\t" << FieldList(result.Fields) << "\t" << said.Text << "\n";
    if (record) record->Exit = said.Exit;
    all &= said.Exit == ExitOk;
  }
  return all ? ExitOk : ExitNoAnswer;
}

int Site(CtlSession& s, const CtlOptions& o) {
  return o.Arguments.front() == "read" ? Read(s, SubcommandWords(o)) : Apply(s, SubcommandWords(o));
}

}  // namespace

const CtlCommand SiteCommand{
    "site",
    "  site read FILE [--addresses LIST] [--bauds LIST] [--protocols LIST]\n"
    "      Finds the instruments of the line as discover does (its options, its order) and reads\n"
    "      each into one site file (docs/config-files.md); prints each found with \"read\" or \"not\n"
    "      read\". Exit 1 when none answers or one was not read whole.\n"
    "  site apply FILE [--dry-run] [--report R]\n"
    "      Checks FILE whole (a fault: exit 2, nothing sent), then for each instrument, at its\n"
    "      protocol, address and baud rate, writes what differs as config write --verify does and\n"
    "      prints ADDRESS<TAB>TYPE<TAB>FIELDS<TAB>verified, not verified, nothing to write, absent\n"
    "      or other type; the rest go on. Exit 0 only when every one holds its file's values.\n"
    "      --report appends one record per instrument.\n",
    CheckSite, Site};

}  // namespace app
