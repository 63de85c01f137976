// The main window's selectors following a settings write: the protocol, address and baud
// rate the instrument takes from then on, so that the next messages and the next Start reach it.
#pragma once

#include "link/Exchange.h"
#include "link/InstrumentService.h"
#include "ui/Controls.h"

namespace shell {

class SelectorFollower final : public serial::ConnectionFollower {
 public:
  SelectorFollower(ui::ComboBox& protocol, ui::SpinEdit& address, ui::ComboBox& baudRate, serial::Exchange& link)
      : protocol_(protocol), address_(address), baudRate_(baudRate), link_(link) {}

  // Selecting from code runs no change handler.
  void FollowProtocol(uint8_t index) override;
  // Setting the address box runs its change handler, whose stop rule closes the port.
  void FollowAddress(uint8_t address) override;
  void FollowBaudRate(int itemIndex) override;

 private:
  ui::ComboBox& protocol_;
  ui::SpinEdit& address_;
  ui::ComboBox& baudRate_;
  serial::Exchange& link_;
};

}  // namespace shell
