// The automatic device search: when the instrument does not answer the identification,
// tries the addresses 0 to 255 with the identification request of the selected protocol
// until an instrument of a known type answers, and puts its address into the main
// window's address box.
#pragma once

#include <cstdint>

#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

namespace dialogs {

class TFormFindApparat : public ui::Form {
 public:
  explicit TFormFindApparat(shell::TFormMain& main);

  ui::Label Label1{this, "Label1", 13, 7, 200, 13};
  ui::Panel PanelAddr{this, "PanelAddr", 59, 26, 111, 20};
  ui::ProgressBar ProgressBarFind{this, "ProgressBarFind", 7, 52, 215, 14};
  ui::Button ButtonOK{this, "ButtonOK", 7, 78, 104, 27};
  ui::Button ButtonNo{this, "ButtonNo", 124, 78, 98, 27};
  ui::ApplicationEvents ApplicationEvents1;

  // Set by the Stop button and the Esc key; the search tests it after every address that
  // does not answer.
  bool SearchStopRequested = false;

  // Handlers.
  void FormCreate();
  void ButtonOKClick();
  void ButtonNoClick();
  void ApplicationEvents1ShortCut(uint16_t key, bool& handled);
  void FormClose(ui::CloseAction& action);

 private:
  void SetUpControls();
  void WireEvents();

  shell::TFormMain& main_;
  bool searching_ = false;
};

}  // namespace dialogs
