// The main window as the exchange engine sees it, for tests that run the engine alone: the
// selectors as plain values, and a count of what the engine told the window.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "link/MainWindow.h"

namespace testing_support {

class LinkWindow final : public serial::MainWindow {
 public:
  std::optional<std::string> Port = "COM1";  // none: no port selected
  int Baud = 19200;
  bool Ft12 = true;
  uint8_t Adr = 0;  // the address box
  int PortsClosed = 0;
  int RepliesCame = 0;

  std::string PortName() const override {
    if (!Port) throw std::out_of_range("no port selected");
    return *Port;
  }
  int BaudRate() const override { return Baud; }
  bool ProtocolIsFt12() const override { return Ft12; }
  uint8_t Address() const override { return Adr; }
  void PortClosed() override { ++PortsClosed; }
  void ReplyCame() override { ++RepliesCame; }
};

}  // namespace testing_support
