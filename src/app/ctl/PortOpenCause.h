// The line mv90ctl prints after the window's error box when a port cannot be opened: what
// the system said, in words that tell the user what to do.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/SerialPort.h"

namespace app {

// "mv90ctl: PORT: " and the cause: no such port; permission denied with the fix; busy.
std::string OpenFailureLine(const std::string& port, const platform::OpenError& error);

// Opens through another opener and keeps the line for its last failure until it is taken, so
// that the error box the failure raises is followed by its line, and by no other.
class CauseKeepingOpener final : public platform::PortOpener {
 public:
  explicit CauseKeepingOpener(platform::PortOpener& inner) : inner_(inner) {}
  std::unique_ptr<platform::SerialPort> Open(const std::string& name) override;
  platform::OpenError LastError() const override { return inner_.LastError(); }
  std::optional<std::string> TakeCauseLine();

 private:
  platform::PortOpener& inner_;
  std::optional<std::string> causeLine_;
};

}  // namespace app
