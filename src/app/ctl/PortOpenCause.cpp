/*
 * Turns a failed port opening into one line of advice for the user. The opener forwards each call
 * to the one it wraps and, when no port comes back, builds the line from that opener's last error
 * and holds it until it is taken.
 */
#include "app/ctl/PortOpenCause.h"

#include <utility>

#include "app/ctl/CtlSession.h"

namespace app {

namespace {

std::string CauseText(const platform::OpenError& error) {
  switch (error.Cause) {
    case platform::OpenFailure::NoSuchPort:
      return "no such port ('mv90ctl ports' lists the ports there are)";
    case platform::OpenFailure::PermissionDenied:
      return "permission denied: this user may not open the port; add the user to the group of the "
             "serial ports with 'sudo usermod -aG dialout $USER', then log in again";
    case platform::OpenFailure::Busy:
      return "busy: held by another program (the port is opened exclusively); end that program first";
    case platform::OpenFailure::BusyOrNotPermitted:
      return "busy or not permitted: another program holds the port (it is opened exclusively), or this "
             "user may not open it";
    // These two have no advice of their own, so the system's text is passed on instead.
    case platform::OpenFailure::None:
    case platform::OpenFailure::Other:
      break;
  }
  return "cannot be opened: " + error.SystemText;
}

}  // namespace

std::string OpenFailureLine(const std::string& port, const platform::OpenError& error) {
  return "mv90ctl: " + EscapeControls(port) + ": " + CauseText(error);
}

std::unique_ptr<platform::SerialPort> CauseKeepingOpener::Open(const std::string& name) {
  std::unique_ptr<platform::SerialPort> port = inner_.Open(name);
  // Dropped on every attempt, so that a successful opening leaves no line from an earlier failure.
  causeLine_.reset();
  if (!port) causeLine_ = OpenFailureLine(name, inner_.LastError());
  return port;
}

// The exchange empties the store: a second call without a new failure in between returns nothing.
std::optional<std::string> CauseKeepingOpener::TakeCauseLine() { return std::exchange(causeLine_, std::nullopt); }

}  // namespace app
