#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/NamedTexts.h"
#include "dialogs/UnitFindApparat.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

CommandArguments SearchArguments(const CtlOptions& o) {
  return ParseCommandArguments("search", o.Arguments, {}, {"--json"}, 0);
}

void CheckSearch(const CtlOptions& o) { SearchArguments(o); }

int Search(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = SearchArguments(o);
  s.Form.Link().OpenPort();
  s.Form.Service().ResetLink();
  WhenShown<dialogs::TFormFindApparat>(s, [&s](dialogs::TFormFindApparat& f) { ClickAsUser(s, f.ButtonOK); });
  s.App.ShowModal(std::make_unique<dialogs::TFormFindApparat>(s.Form));
  s.Form.Link().ClosePort();
  const serial::MainState& state = s.Form.State();
  if (!state.DeviceFound) return ExitNoAnswer;
  PrintNamedTexts({{"SpinEditAdr", std::to_string(s.Form.SpinEditAdr.Value()), true},
                   {"Label1", shell::ModelLine(state.DeviceType, state.DeviceVersion)}},
                  a.Has("--json"));
  return ExitOk;
}

}  // namespace

const CtlCommand SearchCommand{
    "search",
    "  search [--json]\n"
    "      Runs the search dialog over addresses 0 to 255; prints the address found and the model line.\n",
    CheckSearch, Search};

}  // namespace app
