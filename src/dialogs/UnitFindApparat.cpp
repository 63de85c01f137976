#include "dialogs/UnitFindApparat.h"

#include <string>

#include "shell/FormMain.h"

namespace dialogs {

namespace {

// Also the largest value a uint8_t holds, so the cast in the search loses nothing; 256 would wrap
// to address 0.
constexpr int LastAddress = 255;

}  // namespace

TFormFindApparat::TFormFindApparat(shell::TFormMain& main)
    : ui::Form(main.App(), "FormFindApparat", 229, 117), ApplicationEvents1(main.App()), main_(main) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormFindApparat::SetUpControls() {
  SetCaption("Прибор не найден");
  Border = ui::BorderStyle::Dialog;
  Position = ui::FormPosition::MainFormCenter;
  KeyPreview = true;
  ActiveControl = &ButtonNo;

  Label1.SetCaption("Выполнить автоматический поиск?");
  ProgressBarFind.Min = 0;
  ProgressBarFind.Max = LastAddress;
  ProgressBarFind.Smooth = true;
  ProgressBarFind.Step = 1;

  ButtonOK.SetCaption("Выполнить");
  ButtonOK.SetHint("Старт поиска");
  ButtonOK.Default = true;
  ButtonOK.ButtonModalResult = ui::ModalResult::Ok;
  ButtonNo.SetCaption("Стоп");
  ButtonNo.SetHint("Останов поиска и выход");
  ButtonNo.ButtonModalResult = ui::ModalResult::Cancel;
  ButtonOK.SetShowHint(true);
  ButtonNo.SetShowHint(true);
}

void TFormFindApparat::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
  ButtonNo.OnClick = [this] { ButtonNoClick(); };
  ApplicationEvents1.OnShortCut = [this](uint16_t key, int, bool& handled) {
    ApplicationEvents1ShortCut(key, handled);
  };
}

void TFormFindApparat::FormCreate() { SearchStopRequested = false; }

void TFormFindApparat::ButtonOKClick() {
  // The search processes messages after every address; Enter then starts no second one.
  if (searching_) return;
  searching_ = true;
  serial::MainState& state = main_.State();
  serial::Exchange& link = main_.Link();
  state.DeviceFound = false;
  for (int n = 0; n <= LastAddress; ++n) {
    PanelAddr.SetCaption("Адрес: " + std::to_string(n));
    PanelAddr.Repaint();
    ProgressBarFind.SetPosition(n);
    if (main_.Service().Identify(uint8_t(n))) {
      // A new value runs the box's change handler, whose stop rule clears DeviceFound and
      // closes the port; the device counts as found only after that.
      main_.SpinEditAdr.SetValue(n);
      state.DeviceFound = true;
      break;
    }
    link.ProcessMessages();
    if (SearchStopRequested) {
      link.ClosePort();
      break;
    }
  }
  searching_ = false;
  Close();
}

void TFormFindApparat::ButtonNoClick() { SearchStopRequested = true; }

void TFormFindApparat::ApplicationEvents1ShortCut(uint16_t key, bool& handled) {
  // Other keys leave handled as it came.
  if (key != ui::VK_ESCAPE) return;
  SearchStopRequested = true;
  handled = true;
}

void TFormFindApparat::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
