// The service dialogs as the main window opens them: each a new form, shown modally and
// freed when it closes.
#pragma once

#include "shell/FormMain.h"

namespace dialogs {

class ProgramDialogs final : public shell::MainDialogs {
 public:
  explicit ProgramDialogs(shell::TFormMain& main) : main_(main) {}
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
};

}  // namespace dialogs
