#include "app/ctl/Commands.h"

#include <iostream>
#include <stdexcept>

#include "dialogs/UnitCalibr.h"
#include "dialogs/UnitCuts.h"
#include "dialogs/UnitFindApparat.h"
#include "dialogs/UnitReadADC.h"
#include "dialogs/UnitSettings.h"
#include "dialogs/UnitUserText.h"
#include "shell/IdentifyDevice.h"
#include "shell/ModelTable.h"
#include "ui/Text.h"

namespace app {

namespace {

const std::vector<std::string> kBauds{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return int(i);
  return -1;
}

// Runs action on the dialog of type TForm once it is the modal form.
template <class TForm, class Action>
void WhenShown(CtlSession& s, Action action) {
  s.Backend.When([&s] { return dynamic_cast<TForm*>(s.App.ModalForm()) != nullptr; },
                 [&s, action] { action(*dynamic_cast<TForm*>(s.App.ModalForm())); });
}

// Types text into an edit box key by key, as the user would; false when the box refused a key.
bool TypeText(CtlSession& s, ui::Edit& edit, const std::string& text) {
  edit.SetText("");
  const int before = s.MessageBoxes;
  for (char16_t key : ui::Utf8ToUtf16(text)) edit.TypeKey(key);
  return s.MessageBoxes == before && edit.Text() == text;
}

void PrintBoxes(const std::vector<ui::Edit*>& boxes) {
  for (const ui::Edit* box : boxes)
    if (box->Showing()) std::cout << box->Name() << "\t" << box->Text() << "\n";
}

// The identification request at the main window's selections, to learn the type.
bool Identify(CtlSession& s) {
  serial::Exchange& link = s.Form.Link();
  link.OpenPort();
  s.Form.State().FcbState = 0;
  const bool found = shell::IdentifyRequest(link, link.Address());
  link.ClosePort();
  return found;
}

int Poll(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("poll", o.Arguments, {"--passes"}, {"--search"}, 0);
  const int passes = a.Value("--passes") ? ParseWholeNumber("--passes", *a.Value("--passes"), 1, 1000000) : 1;
  WhenShown<dialogs::TFormFindApparat>(
      s, [search = a.Has("--search")](dialogs::TFormFindApparat& f) { (search ? f.ButtonOK : f.ButtonNo).Click(); });
  serial::MainState& state = s.Form.State();
  s.Backend.When([&state, passes] { return state.PollPasses >= uint32_t(passes); },
                 [&s] { s.Form.SpeedButtonStop.Click(); });
  s.Form.SpeedButtonStart.Click();
  if (s.ErrorShown) return ExitUsage;
  std::cout << "Label1\t" << s.Form.Label1.Caption() << "\n";
  PrintBoxes(s.Form.ValueBoxes());
  return s.Form.Label1.Caption() == shell::TFormMain::NotFoundText ? ExitNoAnswer : ExitOk;
}

int Search(CtlSession& s, const CtlOptions& o) {
  ParseCommandArguments("search", o.Arguments, {}, {}, 0);
  s.Form.Link().OpenPort();
  s.Form.State().FcbState = 0;
  WhenShown<dialogs::TFormFindApparat>(s, [](dialogs::TFormFindApparat& f) { f.ButtonOK.Click(); });
  s.App.ShowModal(std::make_unique<dialogs::TFormFindApparat>(s.Form));
  s.Form.Link().ClosePort();
  const serial::MainState& state = s.Form.State();
  if (!state.DeviceFound) return ExitNoAnswer;
  std::cout << "SpinEditAdr\t" << s.Form.SpinEditAdr.Value() << "\n"
            << "Label1\t" << shell::ModelLine(state.DeviceType, state.DeviceVersion) << "\n";
  return ExitOk;
}

void ApplySettings(dialogs::TFormSettings& f, const CommandArguments& a, CtlSession& s, bool& refused) {
  if (auto p = a.Value("--new-protocol")) {
    if (*p != "ft12" && *p != "modbus") throw std::invalid_argument("--new-protocol must be ft12 or modbus");
    f.ComboBoxSetProtocol.UserSelect(*p == "ft12" ? 0 : 1);
  }
  if (auto n = a.Value("--new-address")) f.SpinEditNewAddr.SetValue(ParseWholeNumber("--new-address", *n, 0, 255));
  if (auto b = a.Value("--new-baud")) {
    const int index = IndexOf(kBauds, *b);
    if (index < 0) throw std::invalid_argument("--new-baud must be one of 1200 ... 115200, not " + *b);
    f.ComboBoxBaudRate.UserSelect(index);
  }
  const std::pair<const char*, ui::Edit*> boxes[] = {{"--kt", &f.EditKt},     {"--kn", &f.EditKn},
                                                     {"--min1", &f.EditMin1}, {"--max1", &f.EditMax1},
                                                     {"--min2", &f.EditMin2}, {"--max2", &f.EditMax2}};
  for (const auto& [option, edit] : boxes)
    if (auto v = a.Value(option)) refused |= !edit->Showing() || !TypeText(s, *edit, *v);
}

int Set(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments(
      "set", o.Arguments,
      {"--new-protocol", "--new-address", "--new-baud", "--kt", "--kn", "--min1", "--max1", "--min2", "--max2"}, {}, 0);
  if (!a.Value("--kt") && !a.Value("--kn") && !a.Value("--min1") && !a.Value("--max1") && !a.Value("--min2") &&
      !a.Value("--max2") && !a.Value("--new-protocol") && !a.Value("--new-address") && !a.Value("--new-baud"))
    throw std::invalid_argument("set: nothing to change");
  if (a.Value("--kt") || a.Value("--kn") || a.Value("--min1") || a.Value("--max1") || a.Value("--min2") ||
      a.Value("--max2"))
    Identify(s);  // the rows the dialog offers follow the instrument's type
  bool refused = false;
  WhenShown<dialogs::TFormSettings>(s, [&](dialogs::TFormSettings& f) {
    ApplySettings(f, a, s, refused);
    (refused ? f.ButtonCansel : f.ButtonOK).Click();
  });
  s.Form.ButtonSettinds.Click();
  if (refused) {
    std::cerr
        << "mv90ctl: set: a value was refused by the dialog (a box this type lacks, or a character it does not take)\n";
    return ExitUsage;
  }
  if (s.ErrorShown) return ExitUsage;
  const bool found = Identify(s);
  std::cout << "ComboBoxProtocol\t" << s.Form.ComboBoxProtocol.Text() << "\n"
            << "SpinEditAdr\t" << s.Form.SpinEditAdr.Value() << "\n"
            << "ComboBoxBaudRate\t" << s.Form.ComboBoxBaudRate.Text() << "\n";
  if (found)
    std::cout << "Label1\t" << shell::ModelLine(s.Form.State().DeviceType, s.Form.State().DeviceVersion) << "\n";
  return found ? ExitOk : ExitNoAnswer;
}

int Text(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("text", o.Arguments, {}, {}, 1);
  const std::string& text = a.Words.front();
  if (ui::Utf8ToUtf16(text).size() > 32) throw std::invalid_argument("text: at most 32 characters");
  WhenShown<dialogs::TFormUserText>(s, [&](dialogs::TFormUserText& f) {
    f.EditNewUserText.SetText(text);
    f.ButtonOK.Click();
  });
  s.Form.ButtonUserMsg.Click();
  return s.ErrorShown ? ExitUsage : ExitOk;
}

int Calibrate(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("calibrate", o.Arguments, {"--quantity", "--value"}, {}, 0);
  if (!a.Value("--quantity") || !a.Value("--value"))
    throw std::invalid_argument("calibrate: needs --quantity and --value");
  if (!Identify(s)) return ExitNoAnswer;
  bool refused = false;
  WhenShown<dialogs::TFormCalibr>(s, [&](dialogs::TFormCalibr& f) {
    const int item = IndexOf(f.ComboBoxParam.Items(), *a.Value("--quantity"));
    refused = item < 0 || !TypeText(s, f.EditParam, *a.Value("--value"));
    if (!refused) {
      f.ComboBoxParam.UserSelect(item);
      s.Backend.AnswerMessageBox(ui::ModalResult::Yes);
      f.ButtonOK.Click();
    }
    f.ButtonCansel.Click();
  });
  const int boxes = s.MessageBoxes;
  s.Form.ButtonCalibr.Click();
  if (refused) std::cerr << "mv90ctl: calibrate: the dialog offers no such quantity or refused the value\n";
  const bool opened = !refused && s.MessageBoxes > boxes;  // the confirmation was asked
  return refused || s.ErrorShown || !opened ? ExitUsage : ExitOk;
}

int Adc(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("adc", o.Arguments, {"--channel", "--count", "--file"}, {}, 0);
  static const std::vector<std::string> channels{"Ia", "Ib", "Ic", "Ua", "Ub", "Uc", "Vref"};
  const int channel = a.Value("--channel") ? IndexOf(channels, *a.Value("--channel")) : -1;
  if (channel < 0 || !a.Value("--count") || !a.Value("--file"))
    throw std::invalid_argument("adc: needs --channel Ia|Ib|Ic|Ua|Ub|Uc|Vref, --count N and --file F");
  const int count = ParseWholeNumber("--count", *a.Value("--count"), 0, 50000);
  if (!Identify(s)) return ExitNoAnswer;
  bool opened = false;
  const int boxes = s.MessageBoxes;
  WhenShown<dialogs::TFormReadADC>(s, [&](dialogs::TFormReadADC& f) {
    opened = true;
    f.RadioGroup1.SetItemIndex(channel);
    f.SpinEditNum.SetValue(count);
    s.Backend.AnswerSaveDialog(*a.Value("--file"));
    f.ButtonOK.Click();
    for (const std::string& line : f.MemoData.Lines()) std::cout << line << "\n";
    f.ButtonClose.Click();
  });
  uint16_t key = 'F';
  s.Form.FormKeyDown(key, ui::ShiftAlt);
  if (!opened || s.ErrorShown) return ExitUsage;
  return s.MessageBoxes > boxes ? ExitNoAnswer : ExitOk;  // the dialog reports missing samples
}

int Snapshot(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("snapshot", o.Arguments, {}, {}, o.Arguments.size() == 2 ? 2 : 1);
  const bool write = a.Words[0] == "write";
  if (!write && (a.Words[0] != "read" || a.Words.size() != 1))
    throw std::invalid_argument("snapshot: read, or write N");
  const int number = write ? ParseWholeNumber("snapshot write", a.Words[1], 0, 65535) : 0;
  if (!write && !Identify(s)) return ExitNoAnswer;
  bool read = false;
  WhenShown<dialogs::TFormCuts>(s, [&](dialogs::TFormCuts& f) {
    if (write) {
      f.SpinEditNumCuts.SetValue(number);
      f.ButtonWriteCuts.Click();
    } else {
      f.ButtonReadCuts.Click();
      std::cout << "SpinEditNumCuts\t" << f.SpinEditNumCuts.Value() << "\nGroupBoxCuts\t" << f.GroupBoxCuts.Caption()
                << "\n";
      const std::vector<ui::Edit*> boxes{&f.EditUa, &f.EditUb, &f.EditUc, &f.EditK,  &f.EditIa,
                                         &f.EditIb, &f.EditIc, &f.EditPa, &f.EditPb, &f.EditPc,
                                         &f.EditP,  &f.EditQa, &f.EditQb, &f.EditQc, &f.EditQ};
      PrintBoxes(boxes);
      for (const ui::Edit* box : boxes) read |= box->Showing() && !box->Text().empty();
    }
    f.ButtonExitCuts.Click();
  });
  s.Form.ButtonCuts.Click();
  if (s.ErrorShown) return ExitUsage;
  return write || read ? ExitOk : ExitNoAnswer;
}

}  // namespace

int RunCommand(CtlSession& session, const CtlOptions& options) {
  const std::string& c = options.Command;
  if (c == "poll") return Poll(session, options);
  if (c == "search") return Search(session, options);
  if (c == "set") return Set(session, options);
  if (c == "text") return Text(session, options);
  if (c == "calibrate") return Calibrate(session, options);
  if (c == "adc") return Adc(session, options);
  if (c == "snapshot") return Snapshot(session, options);
  throw std::invalid_argument("unknown command " + c);
}

}  // namespace app
