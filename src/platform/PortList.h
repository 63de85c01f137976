// The ports offered in the main window's port selector, and which of them starts selected.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct PortChoice {
  std::vector<std::string> Items;
  int Selected = -1;  // index into Items; -1 selects nothing
};

// The rule both systems' lists share: the second item starts selected when there are at
// least two, otherwise nothing does.
PortChoice WithSelection(std::vector<std::string> items);

// Windows: from the print spooler's port names, in their order, those whose first three
// characters are exactly "COM" (case-sensitive), each without its last character (the
// spooler's colon): COM1:, COM3:, LPT1:, FILE: give COM1 and COM3.
PortChoice ChooseSpoolerPorts(const std::vector<std::string>& spoolerNames);

// The port list's item for a device path: its name under /dev, or the path itself elsewhere.
std::string PortItemName(const std::string& path);

}  // namespace platform
