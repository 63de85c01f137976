// The line mv90ctl prints after the window's error box when a port cannot be opened (what
// the system said, in words that tell the user what to do) or when the open port vanished.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/SerialPort.h"

namespace app {

// "mv90ctl: PORT: " and the cause: no such port; permission denied with the fix; busy.
std::string OpenFailureLine(const std::string& port, const platform::OpenError& error);
// "mv90ctl: PORT: connection lost: ..." and what follows, when there is more to say.
std::string LostPortLine(const std::string& port, const std::string& more = "");

// Opens through another opener and keeps the line for its last failure until it is taken, so
// that the error box the failure raises is followed by its line, and by no other.
class CauseKeepingOpener final : public platform::PortOpener {
 public:
  explicit CauseKeepingOpener(platform::PortOpener& inner) : inner_(inner) {}
  std::unique_ptr<platform::SerialPort> Open(const std::string& name) override;
  platform::OpenError LastError() const override { return inner_.LastError(); }
  std::string DevicePath(const std::string& name) const override { return inner_.DevicePath(name); }
  std::optional<std::string> TakeCauseLine();
  // The name the last Open was given.
  const std::string& LastName() const { return lastName_; }

 private:
  platform::PortOpener& inner_;
  std::string lastName_;
  std::optional<std::string> causeLine_;
};

}  // namespace app
