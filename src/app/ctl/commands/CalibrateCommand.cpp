#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/commands/RunRecord.h"
#include "dialogs/UnitCalibr.h"
#include "platform/NumberParse.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

struct CalibrateRequest {
  CommandArguments Arguments;
  std::string Quantity;
  std::string Value;  // as the dialog takes it
};

CalibrateRequest ParseCalibrate(const CtlOptions& o) {
  CommandArguments a = ParseCommandArguments("calibrate", o.Arguments, {"--quantity", "--value", "--report"}, {}, 0);
  const auto quantity = a.Value("--quantity");
  const auto value = a.Value("--value");
  if (!quantity || !value) throw std::invalid_argument("calibrate: needs --quantity and --value");
  return {std::move(a), *quantity, DialogNumber("calibrate: --value", *value)};
}

void CheckCalibrate(const CtlOptions& o) { ParseCalibrate(o); }

int Calibrate(CtlSession& s, const CtlOptions& o) {
  const CalibrateRequest request = ParseCalibrate(o);
  const CommandArguments& a = request.Arguments;
  const std::string& quantity = request.Quantity;
  const std::string& value = request.Value;
  const std::shared_ptr<RunRecord> record = StartRecord(s, "calibrate", a);
  if (!Identify(s)) return ExitNoAnswer;
  if (record) record->Model = shell::ModelLine(s.Form.State().DeviceType, s.Form.State().DeviceVersion);
  bool shown = false;
  bool refused = false;
  WhenShown<dialogs::TFormCalibr>(s, [&](dialogs::TFormCalibr& f) {
    shown = true;
    const int item = IndexOf(f.ComboBoxParam.Items(), quantity);
    refused = item < 0 || !TypeText(s, f.EditParam, value);
    if (!refused) {
      f.ComboBoxParam.UserSelect(item);
      s.Backend.AnswerMessageBox(ui::ModalResult::Yes);
      ClickAsUser(s, f.ButtonOK);
      if (record)
        record->Fields.push_back({quantity,
                                  {},
                                  SingleValue(platform::ParseTypedNumber(value)),
                                  {},
                                  {},
                                  s.Form.Service().LastWriteAcknowledged()});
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

}  // namespace

const CtlCommand CalibrateCommand{
    "calibrate",
    "  calibrate --quantity Q --value V [--report FILE]\n"
    "      The calibration dialog with the item Q of the instrument's type (I, U, F, Ia, Ib, Ic,\n"
    "      Ua, Ub, Uc), the set value V (a number as set takes it), OK and Yes. Needs address 0\n"
    "      and FT1.2.\n",
    CheckCalibrate, Calibrate};

}  // namespace app
