// The service dialogs as the main window opens them: each a new form, shown modally and
// freed when it closes.
#pragma once

#include "shell/FormMain.h"

namespace dialogs {

class ProgramDialogs final : public shell::MainDialogs {
 public:
  // confirmWrites: after the settings dialog's OK, one poll pass reads the written fields
  // back and a message box names those not taken (the window does; mv90ctl verifies its own way).
  explicit ProgramDialogs(shell::TFormMain& main, bool confirmWrites = false)
      : main_(main), confirmWrites_(confirmWrites) {}
  void OpenSettings() override;
  void OpenUserText() override;
  void OpenCuts() override;
  void OpenCalibr() override;
  void OpenReadADC() override;
  void OpenFindApparat() override;

 private:
  template <class TForm>
  void Open();

  shell::TFormMain& main_;
  bool confirmWrites_;
};

}  // namespace dialogs
