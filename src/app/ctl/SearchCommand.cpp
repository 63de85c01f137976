#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "dialogs/UnitFindApparat.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

int Search(CtlSession& s, const CtlOptions& o) {
  ParseCommandArguments("search", o.Arguments, {}, {}, 0);
  s.Form.Link().OpenPort();
  s.Form.State().FcbState = 0;
  WhenShown<dialogs::TFormFindApparat>(s, [&s](dialogs::TFormFindApparat& f) { ClickAsUser(s, f.ButtonOK); });
  s.App.ShowModal(std::make_unique<dialogs::TFormFindApparat>(s.Form));
  s.Form.Link().ClosePort();
  const serial::MainState& state = s.Form.State();
  if (!state.DeviceFound) return ExitNoAnswer;
  std::cout << "SpinEditAdr\t" << s.Form.SpinEditAdr.Value() << "\n"
            << "Label1\t" << shell::ModelLine(state.DeviceType, state.DeviceVersion) << "\n";
  return ExitOk;
}

}  // namespace

const CtlCommand SearchCommand{
    "search",
    "  search\n"
    "      Runs the search dialog over addresses 0 to 255; prints the address found and the model line.\n",
    Search};

}  // namespace app
