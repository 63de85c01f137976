#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "dialogs/UnitUserText.h"
#include "ui/Text.h"

namespace app {

namespace {

int Text(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("text", o.Arguments, {}, {}, 1);
  const std::string& text = a.Words.front();
  if (ui::Utf8ToUtf16(text).size() > 32) throw std::invalid_argument("text: at most 32 characters");
  if (!Identify(s)) {
    std::cerr << "mv90ctl: text: no instrument answers at address " << s.Form.SpinEditAdr.Value()
              << "; nothing written\n";
    return ExitNoAnswer;
  }
  WhenShown<dialogs::TFormUserText>(s, [&](dialogs::TFormUserText& f) {
    f.EditNewUserText.SetText(text);
    ClickAsUser(s, f.ButtonOK);
  });
  s.Form.ButtonUserMsg.Click();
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
    "  text TEXT\n"
    "      The user text dialog with TEXT (at most 32 characters), then OK, when an instrument\n"
    "      answers at the address.\n",
    Text};

}  // namespace app
