#include "Operator.h"

#include "Violation.h"
#include "dialogs/UnitFindApparat.h"
#include "platform/Utf8.h"

namespace swarm {

namespace {

// Numbers as an operator types them, and what is no number: text, signs, characters
// outside code page 866, far too much.
// clang-format off
const std::vector<std::string> Texts = {
    "1", "150", "0,5", "12.5", "-3", "99999", "0", "255", "-0,001", " 7 ",
    "", "abc", "1e", "--", "1e9", "3,4e38", "NaN", "inf", "\t", std::string(40, '9'),
    "\xEF\xBC\x91\xEF\xBC\x92", "€", "😀", "日本語", "Ω ≈ ∞", "Щит 3", "Прибор №7"};
// clang-format on

// File names for a save or open dialog: good ones (a configuration saved to the one opened
// from), and ones no file can be made under.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  return {(folder / "adc.txt").string(),
          (folder / "adc").string(),
          (folder / "MV94_adr1.json").string(),
          "",
          (folder / "missing" / "adc.txt").string(),
          folder.string(),
          (folder / std::string(300, 'x')).string()};
}

// Walks the control tree depth first, the starting control included, and also finds types derived
// from T.
template <class T>
void Collect(ui::Control& control, std::vector<T*>& found) {
  if (auto* c = dynamic_cast<T*>(&control)) found.push_back(c);
  for (ui::Control* child : control.Children()) Collect(*child, found);
}

template <class T>
std::vector<T*> ControlsOf(ui::Form& form) {
  std::vector<T*> found;
  Collect(form, found);
  return found;
}

// Most actions come within a poll pass of each other; now and then the operator waits long.
int64_t DelayUs(Random& random) {
  // One delay in ten is 2 to 20 seconds, the others up to 2.5 seconds.
  return random.Chance(0.1) ? random.Between(2000, 20000) * int64_t{1000} : random.Between(0, 2500) * int64_t{1000};
}

}  // namespace

void Operator::Begin(std::function<bool()> done) {
  done_ = std::move(done);
  Next();
}

void Operator::Next() {
  w_.Backend.PostAt(w_.App.Clock().NowUs() + DelayUs(random_), [this] { Act(); });
}

void Operator::Act() {
  // An act already posted when Exit was clicked ends here without posting another, which ends the
  // chain.
  if (exited_) return;
  // Posted before acting: a click that opens a modal dialog may not return until it closes, and
  // the acts that work that dialog have to come in the meantime.
  Next();
  if (ui::Form* modal = w_.App.ModalForm()) {
    OnDialog(*modal);
    return;
  }
  CheckDialogLeft();
  if (done_())
    Exit();
  else
    OnMain();
}

// A dialog's exchanges run with the port open and close it however they end; the search
// at Start leaves it open for the poll that follows.
void Operator::CheckDialogLeft() {
  // Empty when no act has fallen into a dialog since the last check.
  if (lastDialog_.empty()) return;
  const bool search = lastDialog_ == "FormFindApparat";
  Require(search || !w_.State.PortOpen, "the port is open after the dialog " + lastDialog_ + " has closed");
  lastDialog_.clear();
}

void Operator::Exit() {
  Count("Exit");
  // Set before the click, so an act that runs during it already does nothing.
  exited_ = true;
  w_.Form.ButtonExit.Click();
}

void Operator::OnMain() {
  shell::TFormMain& f = w_.Form;
  const bool idle = !f.SpeedButtonStart.Down();
  switch (random_.Below(idle ? 14 : 11)) {
    case 0:
    case 1:
      if (!Accepts(f.SpeedButtonStop)) return;
      Count("Stop");
      if (OnStop) OnStop();
      f.SpeedButtonStop.Click();
      return;
    case 2:
      if (!Accepts(f.ComboBoxBaudRate)) return;
      Count("baud rate");
      f.ComboBoxBaudRate.UserSelect(int(random_.Below(f.ComboBoxBaudRate.Items().size())));
      return;
    case 3:
      if (!Accepts(f.SpinEditAdr)) return;
      Count("address");
      f.SpinEditAdr.SetValue(random_.Chance(0.7) ? random_.Pick(w_.Addresses) : random_.Between(-5, 300));
      return;
    case 4:
      if (!Accepts(f.ComboBoxProtocol)) return;
      Count("protocol");
      if (random_.Chance(0.8))
        f.ComboBoxProtocol.UserSelect(int(random_.Below(2)));
      else
        f.ComboBoxProtocol.UserType(random_.Pick(Texts));
      return;
    case 5:
      if (!Accepts(f.ComboBoxNumCom)) return;
      Count("port");
      f.ComboBoxNumCom.UserSelect(random_.Chance(0.8) ? 0 : int(random_.Below(f.ComboBoxNumCom.Items().size())));
      return;
    case 6:
      Count("Alt+F");
      w_.App.KeyDown(f, 'F', ui::ShiftAlt);
      return;
    case 7:
    case 8: {
      ui::Button* buttons[] = {&f.ButtonSettinds, &f.ButtonUserMsg, &f.ButtonCalibr, &f.ButtonCuts,
                               &f.ButtonSaveConfig};
      ui::Button& b = *buttons[random_.Below(std::size(buttons))];
      if (!Accepts(b)) return;
      Count(b.Name());
      AnswerFileDialog();
      b.Click();
      return;
    }
    default:
      if (!idle || !Accepts(f.SpeedButtonStart)) return;
      Count("Start");
      if (OnStart) OnStart();
      f.SpeedButtonStart.Click();
      return;
  }
}

void Operator::OnDialog(ui::Form& dialog) {
  // The flag is true for the first dialog act since the main window was last acted on, so the hook
  // must be called before lastDialog_ is set.
  if (OnDialogAction) OnDialogAction(dialog, lastDialog_.empty());
  lastDialog_ = dialog.Name();
  if (auto* search = dynamic_cast<dialogs::TFormFindApparat*>(&dialog)) {
    // About half the acts leave the search running; once the run is done, each one tries to stop
    // it. The general dialog actions below are not used on this form.
    if (random_.Chance(0.5) || done_()) {
      Count("search: Stop");
      if (Accepts(search->ButtonNo)) search->ButtonNo.Click();
    }
    return;
  }
  if (done_() || random_.Chance(0.08)) {
    Leave(dialog);
    return;
  }
  // Two in five type, one in five chooses from a list, two in five click a button.
  switch (random_.Below(5)) {
    case 0:
    case 1: {
      const auto fields = ControlsOf<ui::TextField>(dialog);
      if (!fields.empty()) TypeText(*random_.Pick(fields));
      return;
    }
    case 2: {
      const auto combos = ControlsOf<ui::ComboBox>(dialog);
      if (combos.empty()) return;
      ui::ComboBox& c = *random_.Pick(combos);
      if (!Accepts(c)) return;
      Count("dialog: choice");
      // Free text goes only into the DropDown style; otherwise an entry of the list is selected,
      // if it has any.
      if (c.Style == ui::ComboStyle::DropDown && random_.Chance(0.3))
        c.UserType(random_.Pick(Texts));
      else if (!c.Items().empty())
        c.UserSelect(int(random_.Below(c.Items().size())));
      return;
    }
    default:
      ClickButton(ControlsOf<ui::Button>(dialog));
      return;
  }
}

// Esc, or a button that closes the dialog.
void Operator::Leave(ui::Form& dialog) {
  if (random_.Chance(0.5)) {
    Count("dialog: Esc");
    w_.App.KeyDown(dialog, ui::VK_ESCAPE, ui::ShiftNone);
    return;
  }
  auto buttons = ControlsOf<ui::Button>(dialog);
  // Keeps buttons that close by name, by being the Cancel button or by a Cancel result. If none is
  // left, ClickButton does nothing and a later act tries again.
  std::erase_if(buttons, [](const ui::Button* b) {
    const std::string& name = b->Name();
    const bool closes = name.find("Close") != std::string::npos || name.find("Exit") != std::string::npos ||
                        name.find("Cansel") != std::string::npos;
    return !closes && !b->Cancel && b->ButtonModalResult != ui::ModalResult::Cancel;
  });
  ClickButton(buttons);
}

void Operator::TypeText(ui::TextField& field) {
  if (!Accepts(field) || field.ReadOnly()) return;
  Count("dialog: typing");
  // In the other three cases in ten the old text is not selected first.
  if (random_.Chance(0.7)) field.SelectAll();
  // Keys are UTF-16 units, so the emoji arrives as two of them.
  for (char16_t key : platform::Utf16FromUtf8(random_.Pick(Texts))) field.TypeKey(key);
  field.DoExit();
}

void Operator::ClickButton(std::vector<ui::Button*> buttons) {
  std::erase_if(buttons, [this](ui::Button* b) { return !Accepts(*b); });
  if (buttons.empty()) return;
  AnswerFileDialog();
  ui::Button& b = *random_.Pick(buttons);
  Count("dialog: " + b.Name());
  b.Click();
}

// The file name the next save or open dialog is given, or its cancel.
void Operator::AnswerFileDialog() {
  w_.Backend.AnswerSaveDialog(random_.Chance(0.2) ? std::nullopt
                                                  : std::optional<std::string>(random_.Pick(FileNames(w_.Folder))));
}

}  // namespace swarm
