// The calibration dialog: tells the instrument at address 0 the true value of one of its
// inputs over FT1.2, so that it recalibrates that input against it. Each "OK" is one
// confirmed calibration; the dialog stays open for the next one.
#pragma once

#include <cstdint>
#include <optional>

#include "link/Panel.h"
#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace dialogs {

// The input that the item of ComboBoxParam at this index calibrates for a device type; none
// when the index selects no item. A type outside the catalogue keeps the design list "F", the
// frequency input.
std::optional<serial::Quantity> CalibrationItem(uint8_t deviceType, int itemIndex);

class TFormCalibr : public ui::Form {
 public:
  static constexpr const char* ConfirmText = "      Внимание!\r\nПрибор будет перекалиброван";
  static constexpr const char* ConfirmCaption = "Предупреждение";
  static constexpr const char* NoItemText = "Выберите параметр из списка";

  explicit TFormCalibr(shell::TFormMain& main);

  ui::Label Label1{this, "Label1", 24, 12, 191, 13};
  ui::Edit EditParam{this, "EditParam", 24, 30, 191, 21};
  ui::Label Label2{this, "Label2", 24, 66, 191, 13};
  ui::ComboBox ComboBoxParam{this, "ComboBoxParam", 24, 84, 191, 21};
  ui::Button ButtonOK{this, "ButtonOK", 24, 148, 75, 25};
  ui::Button ButtonCansel{this, "ButtonCansel", 140, 148, 75, 25};

  // Handlers.
  void FormCreate();
  void EditParamKeyPress(ui::Control& sender, char16_t& key);
  void ButtonOKClick();
  void FormClose(ui::CloseAction& action);

 private:
  void SetUpControls();
  void WireEvents();
  // With the port open: the confirmation, the conversion of the set value and the write.
  void Calibrate(serial::Quantity input);

  shell::TFormMain& main_;
  bool running_ = false;  // a calibration is running
};

}  // namespace dialogs
