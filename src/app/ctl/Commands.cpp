#include "app/ctl/Commands.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "dialogs/UnitCalibr.h"
#include "dialogs/UnitCuts.h"
#include "dialogs/UnitFindApparat.h"
#include "dialogs/UnitReadADC.h"
#include "dialogs/UnitSettings.h"
#include "dialogs/UnitUserText.h"
#include "platform/NumberParse.h"
#include "platform/TerminationSignal.h"
#include "shell/IdentifyDevice.h"
#include "shell/ModelTable.h"
#include "ui/Text.h"

namespace app {

namespace {

constexpr int PollTimeoutPerPassS = 30;

const std::vector<std::string> kBauds{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return int(i);
  return -1;
}

// A click as the user's would be: an error leaving the handler is shown in the error box.
void ClickAsUser(CtlSession& s, ui::Button& button) {
  s.App.Dispatch([&button] { button.Click(); });
}

// Runs action on the dialog of type TForm once it is the modal form. However the action
// ends, the dialog does not stay open waiting for input that never comes.
template <class TForm, class Action>
void WhenShown(CtlSession& s, Action action) {
  s.Backend.When([&s] { return dynamic_cast<TForm*>(s.App.ModalForm()) != nullptr; },
                 [&s, action] {
                   auto& form = *dynamic_cast<TForm*>(s.App.ModalForm());
                   s.App.Dispatch([&] { action(form); });
                   if (form.GetModalResult() == ui::ModalResult::None) form.Close();
                 });
}

// Types text into an edit box key by key, as the user would; false when the box refused a key.
bool TypeText(CtlSession& s, ui::Edit& edit, const std::string& text) {
  edit.SetText("");
  const int before = s.Report.MessageBoxes;
  for (char16_t key : ui::Utf8ToUtf16(text)) edit.TypeKey(key);
  return s.Report.MessageBoxes == before && edit.Text() == text;
}

// A number as the dialogs take it, or std::invalid_argument before any dialog opens.
void CheckTypedNumber(const std::string& option, const std::string& value) {
  try {
    platform::ParseTypedNumber(value);
  } catch (const std::exception& e) {
    throw std::invalid_argument(option + ": " + e.what());
  }
}

void PrintBoxes(const std::vector<ui::Edit*>& boxes) {
  for (const ui::Edit* box : boxes)
    if (box->Showing()) std::cout << box->Name() << "\t" << EscapeControls(box->Text()) << "\n";
}

void PrintPanel(CtlSession& s) {
  std::cout << "Label1\t" << EscapeControls(s.Form.Label1.Caption()) << "\n";
  PrintBoxes(s.Form.ValueBoxes());
}

void PrintLines(const ui::Memo& memo) {
  for (const std::string& line : memo.Lines()) std::cout << line << "\n";
}

// Ends the command unfinished at its time-out; what names what it waited for.
void ArmTimeout(CtlSession& s, int seconds, std::function<std::string()> what) {
  s.Backend.PostAt(s.App.Clock().NowUs() + int64_t{seconds} * 1000000, [seconds, what] {
    throw CtlInterrupt{ExitNoAnswer, "timed out after " + std::to_string(seconds) + " s waiting for " + what()};
  });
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

// The passes of a poll that count: those in which every request brought a reply.
struct PassCount {
  uint32_t Asked = 0;
  uint32_t Answered = 0;
  uint32_t Seen = 0;              // PollPasses when last looked at
  uint32_t EmptyAtPassStart = 0;  // UnsoundReplies then
};

// Looks at each pass as it ends (between two passes, before any request of the next) and
// presses Stop once enough passes were answered in full.
void CountPasses(CtlSession& s, PassCount& count) {
  serial::MainState& state = s.Form.State();
  s.Backend.When([&state, &count] { return state.PollPasses != count.Seen; },
                 [&s, &state, &count] {
                   if (state.UnsoundReplies == count.EmptyAtPassStart) ++count.Answered;
                   count.Seen = state.PollPasses;
                   count.EmptyAtPassStart = state.UnsoundReplies;
                   if (count.Answered >= count.Asked)
                     s.Form.SpeedButtonStop.Click();
                   else
                     CountPasses(s, count);
                 });
}

std::string PassesText(const PassCount& count) {
  return std::to_string(count.Asked) + " poll pass(es) with a reply to every request (" +
         std::to_string(count.Answered) + " so far)";
}

int Poll(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("poll", o.Arguments, {"--passes"}, {"--search"}, 0);
  PassCount count;
  count.Asked = uint32_t(a.Value("--passes") ? ParseWholeNumber("--passes", *a.Value("--passes"), 1, 1000000) : 1);
  WhenShown<dialogs::TFormFindApparat>(
      s, [search = a.Has("--search")](dialogs::TFormFindApparat& f) { (search ? f.ButtonOK : f.ButtonNo).Click(); });
  serial::MainState& state = s.Form.State();
  const auto waitedFor = [&count] { return PassesText(count); };
  if (o.TimeoutS) ArmTimeout(s, *o.TimeoutS, waitedFor);
  // The poll's first pass starts when ExchangeRunning is set; the identification (and the
  // search, which takes its own bounded time) before it does not count.
  s.Backend.When([&state] { return state.ExchangeRunning; },
                 [&s, &state, &count, &o, waitedFor] {
                   count.Seen = state.PollPasses;
                   count.EmptyAtPassStart = state.UnsoundReplies;
                   if (!o.TimeoutS) ArmTimeout(s, PollTimeoutPerPassS * int(count.Asked), waitedFor);
                   CountPasses(s, count);
                 });
  s.PrintSoFar = [&s] { PrintPanel(s); };
  s.Form.SpeedButtonStart.Click();
  PrintPanel(s);
  if (s.Report.ErrorShown) return ExitUsage;
  if (s.Form.Label1.Caption() == shell::TFormMain::NotFoundText) return ExitNoAnswer;
  if (count.Answered < count.Asked) {
    std::cerr << "mv90ctl: poll: ended short of " << PassesText(count) << "\n";
    return ExitNoAnswer;
  }
  return ExitOk;
}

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

int Calibrate(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("calibrate", o.Arguments, {"--quantity", "--value"}, {}, 0);
  if (!a.Value("--quantity") || !a.Value("--value"))
    throw std::invalid_argument("calibrate: needs --quantity and --value");
  CheckTypedNumber("calibrate: --value", *a.Value("--value"));
  if (!Identify(s)) return ExitNoAnswer;
  bool shown = false;
  bool refused = false;
  WhenShown<dialogs::TFormCalibr>(s, [&](dialogs::TFormCalibr& f) {
    shown = true;
    const int item = IndexOf(f.ComboBoxParam.Items(), *a.Value("--quantity"));
    refused = item < 0 || !TypeText(s, f.EditParam, *a.Value("--value"));
    if (!refused) {
      f.ComboBoxParam.UserSelect(item);
      s.Backend.AnswerMessageBox(ui::ModalResult::Yes);
      ClickAsUser(s, f.ButtonOK);
    }
    f.ButtonCansel.Click();
  });
  s.Form.ButtonCalibr.Click();
  if (!shown) {
    std::cerr << "mv90ctl: calibrate: refused: calibration needs address 0 and FT1.2\n";
    return ExitUsage;
  }
  if (refused) std::cerr << "mv90ctl: calibrate: the dialog offers no such quantity or refused the value\n";
  return refused || s.Report.ErrorShown ? ExitUsage : ExitOk;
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
  const int boxes = s.Report.MessageBoxes;
  WhenShown<dialogs::TFormReadADC>(s, [&](dialogs::TFormReadADC& f) {
    opened = true;
    f.RadioGroup1.SetItemIndex(channel);
    f.SpinEditNum.SetValue(count);
    s.Backend.AnswerSaveDialog(*a.Value("--file"));
    try {
      ClickAsUser(s, f.ButtonOK);
    } catch (const CtlInterrupt&) {
      PrintLines(f.MemoData);
      throw;
    }
    PrintLines(f.MemoData);
    f.ButtonClose.Click();
  });
  uint16_t key = 'F';
  s.Form.FormKeyDown(key, ui::ShiftAlt);
  if (!opened || s.Report.ErrorShown) return ExitUsage;
  return s.Report.MessageBoxes > boxes ? ExitNoAnswer : ExitOk;  // the dialog reports missing samples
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
      ClickAsUser(s, f.ButtonWriteCuts);
    } else {
      ClickAsUser(s, f.ButtonReadCuts);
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
  if (s.Report.ErrorShown) return ExitUsage;
  return write || read ? ExitOk : ExitNoAnswer;
}

// SIGINT and SIGTERM end the command as the window's Exit ends the program.
void ArmSignals(CtlSession& s) {
  s.Backend.When([] { return platform::TerminationSignal() != 0; },
                 [] {
                   const int signal = platform::TerminationSignal();
                   throw CtlInterrupt{ExitSignalBase + signal, "ended by signal " + std::to_string(signal)};
                 });
}

}  // namespace

std::string EscapeControls(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int RunCommand(CtlSession& session, const CtlOptions& options) {
  const std::string& c = options.Command;
  using Command = int (*)(CtlSession&, const CtlOptions&);
  const std::pair<const char*, Command> commands[] = {{"poll", Poll},        {"search", Search},       {"set", Set},
                                                      {"text", Text},        {"calibrate", Calibrate}, {"adc", Adc},
                                                      {"snapshot", Snapshot}};
  for (const auto& [name, run] : commands) {
    if (c != name) continue;
    ArmSignals(session);
    if (options.TimeoutS && c != "poll")
      ArmTimeout(session, *options.TimeoutS, [c] { return "the " + c + " command"; });
    return run(session, options);
  }
  throw std::invalid_argument("unknown command " + c);
}

}  // namespace app
