// The main window's side of the exchange engine: the port list, the baud rate, protocol
// and address selectors it reads, the Stop button it presses when the port closes and the
// progress bar it steps for every reply.
#pragma once

#include "link/MainWindow.h"
#include "ui/Controls.h"

namespace shell {

struct LinkControls {
  ui::ComboBox& ComboBoxNumCom;
  ui::ComboBox& ComboBoxBaudRate;
  ui::ComboBox& ComboBoxProtocol;
  ui::SpinEdit& SpinEditAdr;
  ui::ProgressBar& ProgressBar1;
  ui::SpeedButton& SpeedButtonStop;
};

class MainWindowLink final : public serial::MainWindow {
 public:
  explicit MainWindowLink(LinkControls controls) : controls_(controls) {}

  // Throws "List index out of bounds (-1)" when no port is selected.
  std::string PortName() const override;
  // The number the baud rate box shows; 19200 when it shows none.
  int BaudRate() const override;
  bool ProtocolIsFt12() const override { return controls_.ComboBoxProtocol.ItemIndex() == 0; }
  uint8_t Address() const override { return uint8_t(controls_.SpinEditAdr.Value()); }
  void PortClosed() override { controls_.SpeedButtonStop.SetDown(true); }
  // One step; from the end of the bar back to its start.
  void ReplyCame() override;

 private:
  LinkControls controls_;
};

}  // namespace shell
