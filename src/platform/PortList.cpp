/*
 * Builds the port selector's items and applies the shared rule for the initial selection.
 */
#include "platform/PortList.h"

namespace platform {

PortChoice WithSelection(std::vector<std::string> items) {
  PortChoice choice{std::move(items), -1};
  if (choice.Items.size() >= 2) choice.Selected = 1;
  return choice;
}

PortChoice ChooseSpoolerPorts(const std::vector<std::string>& spoolerNames) {
  std::vector<std::string> items;
  for (const auto& name : spoolerNames) {
    // A match has at least three characters, so the length minus one cannot wrap; a bare "COM"
    // would give "CO".
    if (name.compare(0, 3, "COM") == 0) items.push_back(name.substr(0, name.size() - 1));
  }
  return WithSelection(std::move(items));
}

std::string PortItemName(const std::string& path) {
  static const std::string devices = "/dev/";
  return path.compare(0, devices.size(), devices) == 0 ? path.substr(devices.size()) : path;
}

}  // namespace platform
