#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/NamedTexts.h"
#include "app/ctl/QuantityJson.h"
#include "app/ctl/commands/RunRecord.h"
#include "dialogs/UnitCuts.h"
#include "shell/PassRecord.h"

namespace app {

namespace {

struct SnapshotRequest {
  CommandArguments Arguments;
  bool Write = false;
  int Number = 0;  // of a write
};

SnapshotRequest ParseSnapshot(const CtlOptions& o) {
  const bool write = !o.Arguments.empty() && o.Arguments[0] == "write";
  SnapshotRequest r{
      ParseCommandArguments("snapshot", o.Arguments,
                            write ? std::vector<std::string>{"--report"} : std::vector<std::string>{},
                            write ? std::vector<std::string>{} : std::vector<std::string>{"--json"}, write ? 2 : 1),
      write};
  if (!write && r.Arguments.Words[0] != "read") throw std::invalid_argument("snapshot: read [--json], or write N");
  if (write) r.Number = ParseWholeNumber("snapshot write", r.Arguments.Words[1], 0, 65535);
  return r;
}

void CheckSnapshot(const CtlOptions& o) { ParseSnapshot(o); }

int Snapshot(CtlSession& s, const CtlOptions& o) {
  const SnapshotRequest request = ParseSnapshot(o);
  const CommandArguments& a = request.Arguments;
  const bool write = request.Write;
  const int number = request.Number;
  const std::shared_ptr<RunRecord> record = StartRecord(s, "snapshot write", a);
  if (!write && !Identify(s)) {
    std::cerr << "mv90ctl: snapshot read: no instrument answers at address " << s.Form.SpinEditAdr.Value() << "\n";
    return ExitNoAnswer;
  }
  bool read = false;
  WhenShown<dialogs::TFormCuts>(s, [&](dialogs::TFormCuts& f) {
    if (write) {
      f.SpinEditNumCuts.SetValue(number);
      ClickAsUser(s, f.ButtonWriteCuts);
    } else {
      ClickAsUser(s, f.ButtonReadCuts);
      const std::vector<ui::Edit*> boxes{&f.EditUa, &f.EditUb, &f.EditUc, &f.EditK,  &f.EditIa,
                                         &f.EditIb, &f.EditIc, &f.EditPa, &f.EditPb, &f.EditPc,
                                         &f.EditP,  &f.EditQa, &f.EditQb, &f.EditQc, &f.EditQ};
      std::vector<NamedText> texts{{"SpinEditNumCuts", std::to_string(f.SpinEditNumCuts.Value()), true},
                                   {"GroupBoxCuts", f.GroupBoxCuts.Caption()}};
      for (NamedText& box : ShownBoxes(boxes)) texts.push_back(std::move(box));
      std::vector<NamedNumber> numbers;
      for (const auto& shown : f.ShownValues())
        numbers.push_back({shown.Box->Name(), QuantityJson(shown.Quantity, shown.Value)});
      PrintNamedTexts(texts, a.Has("--json"), numbers);
      for (const ui::Edit* box : boxes) read |= box->Showing() && !box->Text().empty();
    }
    f.ButtonExitCuts.Click();
  });
  s.Form.ButtonCuts.Click();
  if (s.Report.ErrorShown) return ExitUsage;
  // A broadcast, which no instrument answers.
  if (record) record->Fields.push_back({"snapshot", {}, NumberValue(number), {}, {}, {}});
  if (!write && !read) std::cerr << "mv90ctl: snapshot read: the instrument sent no snapshot values\n";
  return write || read ? ExitOk : ExitNoAnswer;
}

}  // namespace

const CtlCommand SnapshotCommand{
    "snapshot",
    "  snapshot read [--json]\n"
    "      The snapshot dialog's read: prints the snapshot number and the boxes shown; with\n"
    "      --json as one JSON object, whose \"values\" give each box the read filled its\n"
    "      quantity, the value as a number and the unit, as poll --json does. Exit 1 when no\n"
    "      instrument answers or it sent no snapshot values.\n"
    "  snapshot write N [--report FILE]\n"
    "      The snapshot dialog's write: broadcasts the snapshot command with the number N.\n",
    CheckSnapshot, Snapshot};

}  // namespace app
