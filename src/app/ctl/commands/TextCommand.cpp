#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/commands/RunRecord.h"
#include "app/ctl/commands/SettingsWrite.h"
#include "shell/ModelTable.h"
#include "ui/Text.h"

namespace app {

namespace {

CommandArguments TextArguments(const CtlOptions& o) {
  CommandArguments a = ParseCommandArguments("text", o.Arguments, {"--report"}, {}, 1);
  if (ui::Utf8ToUtf16(a.Words.front()).size() > 32) throw std::invalid_argument("text: at most 32 characters");
  return a;
}

void CheckText(const CtlOptions& o) { TextArguments(o); }

int Text(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = TextArguments(o);
  const std::string& text = a.Words.front();
  const std::shared_ptr<RunRecord> record = StartRecord(s, "text", a);
  if (!Identify(s)) {
    std::cerr << "mv90ctl: text: no instrument answers at address " << s.Form.SpinEditAdr.Value()
              << "; nothing written\n";
    return ExitNoAnswer;
  }
  if (record) record->Model = shell::ModelLine(s.Form.State().DeviceType, s.Form.State().DeviceVersion);
  RunUserTextDialog(s, text);
  if (record)
    record->Fields.push_back({"user text", {}, StringValue(text), {}, {}, s.Form.Service().LastWriteAcknowledged()});
  if (s.Report.ErrorShown) return ExitUsage;
  if (s.Form.State().RxCount == 0) {
    std::cerr << "mv90ctl: text: the instrument did not answer the user text\n";
    return ExitNoAnswer;
  }
  return ExitOk;
}

}  // namespace

const CtlCommand TextCommand{
    "text",
    "  text TEXT [--report FILE]\n"
    "      The user text dialog with TEXT (at most 32 characters), then OK, when an instrument\n"
    "      answers at the address. The record of --report tells whether it acknowledged the write.\n",
    CheckText, Text};

}  // namespace app
