// The main window as the exchange engine sees it: the selectors it reads when it opens the
// port and builds a frame, and what it tells the window. The main window implements it.
#pragma once

#include <cstdint>
#include <string>

namespace serial {

class MainWindow {
 public:
  virtual ~MainWindow() = default;
  // The port selected in the port list; throws when none is selected.
  virtual std::string PortName() const = 0;
  virtual int BaudRate() const = 0;
  virtual bool ProtocolIsFt12() const = 0;
  virtual uint8_t Address() const = 0;
  // The port has closed: the Stop button is pressed.
  virtual void PortClosed() = 0;
  // A reply came: the progress bar steps.
  virtual void ReplyCame() = 0;
};

}  // namespace serial
