#include "app/ctl/PortOpenCause.h"

#include <utility>

#include "app/ctl/CtlSession.h"
#include "link/PortErrorText.h"

namespace app {

std::string OpenFailureLine(const std::string& port, const platform::OpenError& error) {
  return "mv90ctl: " + EscapeControls(port) + ": " + serial::OpenErrorText(error).Ctl;
}

std::string LostPortLine(const std::string& port, const std::string& more) {
  return "mv90ctl: " + EscapeControls(port) + ": " + serial::LostPortText(port).Ctl + more;
}

std::unique_ptr<platform::SerialPort> CauseKeepingOpener::Open(const std::string& name) {
  lastName_ = name;
  std::unique_ptr<platform::SerialPort> port = inner_.Open(name);
  causeLine_.reset();
  if (!port) causeLine_ = OpenFailureLine(name, inner_.LastError());
  return port;
}

// The exchange empties the store: a second call without a new failure in between returns nothing.
std::optional<std::string> CauseKeepingOpener::TakeCauseLine() { return std::exchange(causeLine_, std::nullopt); }

}  // namespace app
