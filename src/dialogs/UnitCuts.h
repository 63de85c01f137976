// The snapshot dialog: broadcasts the snapshot command with the number typed ("Записать")
// and reads back the snapshot stored in the instrument at the main window's address
// ("Прочитать"), over the protocol of the main window.
#pragma once

#include <cstdint>
#include <vector>

#include "link/InstrumentService.h"
#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace dialogs {

class TFormCuts : public ui::Form {
 public:
  explicit TFormCuts(shell::TFormMain& main);

  ui::Label LabelNumCuts{this, "LabelNumCuts", 16, 14, 70, 13};
  ui::SpinEdit SpinEditNumCuts{this, "SpinEditNumCuts", 96, 10, 81, 22};

  ui::GroupBox GroupBoxCuts{this, "GroupBoxCuts", 8, 40, 517, 185};
  ui::Edit EditUa{&GroupBoxCuts, "EditUa", 13, 33, 105, 21};
  ui::Edit EditUb{&GroupBoxCuts, "EditUb", 13, 72, 105, 21};
  ui::Edit EditUc{&GroupBoxCuts, "EditUc", 13, 111, 105, 21};
  ui::Edit EditK{&GroupBoxCuts, "EditK", 73, 144, 105, 21};
  ui::Edit EditIa{&GroupBoxCuts, "EditIa", 143, 33, 105, 21};
  ui::Edit EditIb{&GroupBoxCuts, "EditIb", 143, 72, 105, 21};
  ui::Edit EditIc{&GroupBoxCuts, "EditIc", 143, 111, 105, 21};
  ui::Edit EditPa{&GroupBoxCuts, "EditPa", 273, 33, 105, 21};
  ui::Edit EditPb{&GroupBoxCuts, "EditPb", 273, 72, 105, 21};
  ui::Edit EditPc{&GroupBoxCuts, "EditPc", 273, 111, 105, 21};
  ui::Edit EditP{&GroupBoxCuts, "EditP", 273, 144, 105, 21};
  ui::Edit EditQa{&GroupBoxCuts, "EditQa", 390, 33, 105, 21};
  ui::Edit EditQb{&GroupBoxCuts, "EditQb", 390, 72, 105, 21};
  ui::Edit EditQc{&GroupBoxCuts, "EditQc", 390, 111, 105, 21};
  ui::Edit EditQ{&GroupBoxCuts, "EditQ", 390, 144, 105, 21};

  ui::Button ButtonReadCuts{this, "ButtonReadCuts", 96, 240, 89, 25};
  ui::Button ButtonWriteCuts{this, "ButtonWriteCuts", 222, 240, 89, 25};
  ui::Button ButtonExitCuts{this, "ButtonExitCuts", 348, 240, 89, 25};

  // The fifteen value boxes of the group.
  std::vector<ui::Edit*> ValueBoxes();

  // A value the last read shows, with the box that shows it.
  struct ShownValue {
    ui::Edit* Box;
    serial::Quantity Quantity;
    float Value;
  };
  // What the last read brought, in the order of the type's reply; empty before a read.
  const std::vector<ShownValue>& ShownValues() const { return shown_; }

  // Handlers.
  void ButtonReadCutsClick();
  void ButtonWriteCutsClick();
  void ButtonExitCutsClick();
  void FormClose(ui::CloseAction& action);

 private:
  void SetUpControls();
  void WireEvents();
  // One sequence at a time: a click arriving while one runs (from inside its wait) is dropped.
  template <class Sequence>
  void RunAlone(Sequence&& sequence);
  // Lays the group out for DeviceType and fills its boxes: a value the read did not bring
  // leaves its box empty, so no box keeps a value of another snapshot.
  void ShowSnapshot(const serial::Snapshot& snapshot);

  shell::TFormMain& main_;
  char decimalSeparator_;
  bool running_ = false;  // a read or write sequence is running
  std::vector<ShownValue> shown_;
};

}  // namespace dialogs
