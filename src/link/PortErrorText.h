// What the window and mv90ctl say when the port fails: it cannot be opened (no such port, no
// rights, held by another program), or the open port vanished (a USB adapter pulled out).
// One table for both, so the window's box and mv90ctl's line name the same cause.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/SerialPort.h"

namespace serial {

struct PortErrorText {
  std::string Window;  // for the window's error box, in Russian
  std::string Ctl;     // for the line mv90ctl prints after the box, in English
};

// The first line of the window's box when the port cannot be opened.
inline constexpr const char* OpenErrorFirstLine = "Ошибка подключения к СОМ-порту.";

// The cause of a failed open: the window's text is the box's second line.
PortErrorText OpenErrorText(const platform::OpenError& error);
// The whole text of the window's box for a failed open: the first line, then the cause.
std::string OpenErrorMessage(const platform::OpenError& error);
// The open port vanished; port is the name it was opened by.
PortErrorText LostPortText(const std::string& port);

// Thrown by the exchange when the open port vanished; the exchange has ended and the port
// is closed. Its text is the window's.
struct PortLost : std::runtime_error {
  explicit PortLost(const std::string& port) : std::runtime_error(LostPortText(port).Window), Port(port) {}
  std::string Port;
};

}  // namespace serial
