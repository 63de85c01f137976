// The settings dialog: writes the instrument's protocol, address, baud rate, transformer
// ratios and setpoints, only the fields the operator changed, one message a field, over
// the protocol of the main window, and makes the main window's selectors follow the new
// protocol, address and baud rate.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "config/ConfigFile.h"
#include "link/InstrumentService.h"
#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace dialogs {

// Bits of ChangedFields, one a field; each OnChange handler sets its own.
enum ChangedField : uint32_t {
  ChangedAddress = 0x001,
  ChangedBaudRate = 0x002,
  ChangedKt = 0x004,
  ChangedKn = 0x008,
  ChangedMax1 = 0x010,
  ChangedMin1 = 0x020,
  ChangedMax2 = 0x040,
  ChangedMin2 = 0x080,
  ChangedProtocol = 0x100,
};

// What one OK sent, field by field, for the read-back that confirms it.
struct SettingsSent {
  std::optional<int> Protocol;  // item index
  std::optional<int> Address;
  std::optional<int> Baud;  // item index
  std::vector<std::pair<serial::Quantity, float>> Singles;
  bool Empty() const { return !Protocol && !Address && !Baud && Singles.empty(); }
};

class TFormSettings : public ui::Form {
 public:
  explicit TFormSettings(shell::TFormMain& main);

  // Each row: its label at x = 20, its input at x = 286, 118 wide.
  ui::Label Label3{this, "Label3", 20, 20, 250, 13};
  ui::ComboBox ComboBoxSetProtocol{this, "ComboBoxSetProtocol", 286, 16, 118, 21};
  ui::Label Label1{this, "Label1", 20, 48, 250, 13};
  ui::SpinEdit SpinEditNewAddr{this, "SpinEditNewAddr", 286, 44, 118, 22};
  ui::Label Label2{this, "Label2", 20, 76, 250, 13};
  ui::ComboBox ComboBoxBaudRate{this, "ComboBoxBaudRate", 286, 72, 118, 22};
  ui::Label LabelKt{this, "LabelKt", 20, 104, 250, 13};
  ui::Edit EditKt{this, "EditKt", 286, 100, 118, 21};
  ui::Label LabelKn{this, "LabelKn", 20, 132, 250, 13};
  ui::Edit EditKn{this, "EditKn", 286, 128, 118, 21};
  ui::Label LabelMax1{this, "LabelMax1", 20, 160, 250, 13};
  ui::Edit EditMax1{this, "EditMax1", 286, 156, 118, 21};
  ui::Label LabelMin1{this, "LabelMin1", 20, 188, 250, 13};
  ui::Edit EditMin1{this, "EditMin1", 286, 184, 118, 21};
  ui::Label LabelMax2{this, "LabelMax2", 20, 216, 250, 13};
  ui::Edit EditMax2{this, "EditMax2", 286, 212, 118, 21};
  ui::Label LabelMin2{this, "LabelMin2", 20, 244, 250, 13};
  ui::Edit EditMin2{this, "EditMin2", 286, 240, 118, 21};
  ui::Button ButtonOK{this, "ButtonOK", 112, 274, 75, 25};
  ui::Button ButtonCansel{this, "ButtonCansel", 236, 274, 75, 25};
  // Beside the buttons: the boxes filled from a configuration file of the instrument's type.
  ui::Button ButtonLoad{this, "ButtonLoad", 329, 274, 75, 25};

  // The fields changed since the dialog was filled or last written.
  uint32_t ChangedFields = 0;
  // When set, each message of OK is noted here as it goes out.
  SettingsSent* Sent = nullptr;

  // Handlers.
  void FormCreate();
  void SpinEditNewAddrChange() { ChangedFields |= ChangedAddress; }
  void ComboBoxBaudRateChange() { ChangedFields |= ChangedBaudRate; }
  void EditKtChange() { ChangedFields |= ChangedKt; }
  void EditKnChange() { ChangedFields |= ChangedKn; }
  void EditMax1Change() { ChangedFields |= ChangedMax1; }
  void EditMin1Change() { ChangedFields |= ChangedMin1; }
  void EditMax2Change() { ChangedFields |= ChangedMax2; }
  void EditMin2Change() { ChangedFields |= ChangedMin2; }
  void ComboBoxSetProtocolChange() { ChangedFields |= ChangedProtocol; }
  void EditKeyPress(ui::Control& sender, char16_t& key);
  void ButtonOKClick();
  void ButtonLoadClick();
  void FormClose(ui::CloseAction& action);

 private:
  void SetUpControls();
  void WireEvents();
  void AdaptRows();
  // The messages of the changed fields in their fixed order, over the main window's protocol.
  void WriteSettings(serial::InstrumentService& service);
  // Fills the rows of the type's ratios and setpoints from the file's configuration.
  void FillFrom(const config::Configuration& configuration);

  shell::TFormMain& main_;
  bool writing_ = false;  // a write sequence is running
};

}  // namespace dialogs
