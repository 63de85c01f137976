// The service dialogs as the main window opens them: each a new form, shown modally and
// freed when it closes; and the trend window, shown beside the main window.
#pragma once

#include <memory>

#include "dialogs/UnitTrend.h"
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
  // Made at its first opening and kept when it is closed, with the points it holds.
  void OpenTrend() override;
  TFormTrend* Trend() const { return trend_.get(); }

 private:
  template <class TForm>
  void Open();

  shell::TFormMain& main_;
  std::unique_ptr<TFormTrend> trend_;
  bool confirmWrites_;
};

}  // namespace dialogs
