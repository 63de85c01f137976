#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "dialogs/UnitSettings.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

// The settings a set command asks for, each checked before the dialog opens.
struct SettingsRequest {
  std::optional<int> Protocol;  // item index
  std::optional<int> Address;
  std::optional<int> Baud;  // item index
  std::vector<std::pair<ui::Edit dialogs::TFormSettings::*, std::string>> Numbers;
  bool NeedsType() const { return !Numbers.empty(); }
};

SettingsRequest CheckSettings(const CommandArguments& a) {
  SettingsRequest r;
  if (auto p = a.Value("--new-protocol")) {
    if (*p != "ft12" && *p != "modbus") throw std::invalid_argument("set: --new-protocol must be ft12 or modbus");
    r.Protocol = *p == "ft12" ? 0 : 1;
  }
  if (auto n = a.Value("--new-address")) r.Address = ParseWholeNumber("set: --new-address", *n, 0, 255);
  if (auto b = a.Value("--new-baud")) {
    r.Baud = IndexOf(kBauds, *b);
    if (*r.Baud < 0) throw std::invalid_argument("set: --new-baud must be one of 1200 ... 115200, not " + *b);
  }
  using F = dialogs::TFormSettings;
  const std::pair<const char*, ui::Edit F::*> boxes[] = {{"--kt", &F::EditKt},     {"--kn", &F::EditKn},
                                                         {"--min1", &F::EditMin1}, {"--max1", &F::EditMax1},
                                                         {"--min2", &F::EditMin2}, {"--max2", &F::EditMax2}};
  for (const auto& [option, box] : boxes) {
    if (auto v = a.Value(option)) {
      CheckTypedNumber(std::string("set: ") + option, *v);
      r.Numbers.emplace_back(box, *v);
    }
  }
  if (!r.Protocol && !r.Address && !r.Baud && r.Numbers.empty()) throw std::invalid_argument("set: nothing to change");
  return r;
}

// Fills the dialog as the user would; false when it refused a value (a box this type lacks,
// a character the box does not take).
bool ApplySettings(dialogs::TFormSettings& f, const SettingsRequest& r, CtlSession& s) {
  if (r.Protocol) f.ComboBoxSetProtocol.UserSelect(*r.Protocol);
  if (r.Address) f.SpinEditNewAddr.SetValue(*r.Address);
  if (r.Baud) f.ComboBoxBaudRate.UserSelect(*r.Baud);
  for (const auto& [box, value] : r.Numbers) {
    ui::Edit& edit = f.*box;
    if (!edit.Showing() || !TypeText(s, edit, value)) return false;
  }
  return true;
}

int Set(CtlSession& s, const CtlOptions& o) {
  const SettingsRequest request = CheckSettings(ParseCommandArguments(
      "set", o.Arguments,
      {"--new-protocol", "--new-address", "--new-baud", "--kt", "--kn", "--min1", "--max1", "--min2", "--max2"}, {},
      0));
  if (request.NeedsType()) Identify(s);  // the rows the dialog offers follow the instrument's type
  bool refused = false;
  WhenShown<dialogs::TFormSettings>(s, [&](dialogs::TFormSettings& f) {
    refused = !ApplySettings(f, request, s);
    if (refused)
      f.ButtonCansel.Click();
    else
      ClickAsUser(s, f.ButtonOK);
  });
  s.Form.ButtonSettinds.Click();
  if (refused) {
    std::cerr
        << "mv90ctl: set: a value was refused by the dialog (a box this type lacks, or a character it does not take)\n";
    return ExitUsage;
  }
  if (s.Report.ErrorShown) return ExitUsage;
  const bool found = Identify(s);
  std::cout << "ComboBoxProtocol\t" << s.Form.ComboBoxProtocol.Text() << "\n"
            << "SpinEditAdr\t" << s.Form.SpinEditAdr.Value() << "\n"
            << "ComboBoxBaudRate\t" << s.Form.ComboBoxBaudRate.Text() << "\n";
  if (found)
    std::cout << "Label1\t" << shell::ModelLine(s.Form.State().DeviceType, s.Form.State().DeviceVersion) << "\n";
  return found ? ExitOk : ExitNoAnswer;
}

}  // namespace

const CtlCommand SetCommand{
    "set",
    "  set [--new-protocol ft12|modbus] [--new-address N] [--new-baud N] [--kt V] [--kn V]\n"
    "      [--min1 V] [--max1 V] [--min2 V] [--max2 V]\n"
    "      The settings dialog with those boxes changed, then OK. Numbers are typed as in the dialog:\n"
    "      decimal comma, optional exponent (\"+123,4567\", \"-1,234567e2\"). Then identifies the\n"
    "      instrument at its new settings and prints the main window's selectors and model line.\n",
    Set};

}  // namespace app
