#include "dialogs/ProgramDialogs.h"

#include <memory>

#include "dialogs/SettingsFile.h"
#include "dialogs/UnitCalibr.h"
#include "dialogs/UnitCuts.h"
#include "dialogs/UnitFindApparat.h"
#include "dialogs/UnitReadADC.h"
#include "dialogs/UnitSettings.h"
#include "dialogs/UnitUserText.h"

namespace dialogs {

template <class TForm>
void ProgramDialogs::Open() {
  // The form belongs to ShowModal from here on, so no pointer to it is kept.
  main_.App().ShowModal(std::make_unique<TForm>(main_));
}

void ProgramDialogs::OpenSettings() {
  auto form = std::make_unique<TFormSettings>(main_);
  SettingsSent sent;
  if (confirmWrites_) form->Sent = &sent;
  main_.App().ShowModal(std::move(form));
  if (!sent.Empty()) ConfirmSettings(main_, sent);
}
void ProgramDialogs::OpenUserText() { Open<TFormUserText>(); }
void ProgramDialogs::OpenCuts() { Open<TFormCuts>(); }
void ProgramDialogs::OpenCalibr() { Open<TFormCalibr>(); }
void ProgramDialogs::OpenReadADC() { Open<TFormReadADC>(); }
void ProgramDialogs::OpenFindApparat() { Open<TFormFindApparat>(); }

void ProgramDialogs::OpenTrend() {
  if (!trend_) trend_ = std::make_unique<TFormTrend>(main_);
  trend_->Show();
}

}  // namespace dialogs
