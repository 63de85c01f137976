#include "dialogs/UnitUserText.h"

#include <algorithm>

#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "platform/CodePage.h"

namespace dialogs {

namespace {

const std::string Blanks(UserTextLength, ' ');

}  // namespace

// The cut comes after the conversion, so it counts OEM bytes, not UTF-8 ones. "AB" gives two
// characters and 30 blanks; a longer text loses what lies past byte 32.
std::array<uint8_t, UserTextLength> UserTextBytes(const std::string& text) {
  // The blanks make the conversion at least 32 bytes long.
  const std::vector<uint8_t> oem = platform::Utf8ToOem(text + Blanks);
  std::array<uint8_t, UserTextLength> bytes;
  std::copy_n(oem.begin(), UserTextLength, bytes.begin());
  return bytes;
}

TFormUserText::TFormUserText(shell::TFormMain& main) : ui::Form(main.App(), "FormUserText", 273, 128), main_(main) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormUserText::SetUpControls() {
  SetCaption("Пользовательские данные");
  Border = ui::BorderStyle::Dialog;
  SystemMenu = false;
  Position = ui::FormPosition::MainFormCenter;
  ActiveControl = &EditNewUserText;

  EditNewUserText.MaxLength = UserTextLength;
  EditNewUserText.SetText(PromptText);
  ButtonOK.SetCaption("OK");
  ButtonOK.Default = true;
  ButtonOK.ButtonModalResult = ui::ModalResult::Ok;
  ButtonCansel.SetCaption("Отмена");
  ButtonCansel.ButtonModalResult = ui::ModalResult::Cancel;

  ButtonOK.SetTabOrder(0);
  ButtonCansel.SetTabOrder(1);
  EditNewUserText.SetTabOrder(2);
}

void TFormUserText::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
  ButtonCansel.OnClick = [this] { ButtonCanselClick(); };
}

void TFormUserText::FormCreate() {
  const std::string& shown = main_.EditUserText.Text();
  // An empty text or exactly 32 blanks counts as no text; a shorter run of blanks is shown as it
  // is.
  EditNewUserText.SetText(shown.empty() || shown == Blanks ? PromptText : shown);
}

void TFormUserText::ButtonOKClick() {
  const SequenceRun run(writing_);
  if (!run.Started()) return;
  const auto text = UserTextBytes(EditNewUserText.Text());
  WithPortOpen(main_.Link(), [&] { WriteText(text); });
  // An exception from the exchange skips this line, so the form stays open with the typed text.
  Close();
}

void TFormUserText::WriteText(const std::array<uint8_t, UserTextLength>& text) { main_.Service().WriteUserText(text); }

void TFormUserText::ButtonCanselClick() { Close(); }

void TFormUserText::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
