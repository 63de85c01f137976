#include "platform/posix/LinuxPortList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An entry with a device behind it. A port of the serial core also reports its UART type,
// 0 for a placeholder without hardware.
bool IsRealDevice(const fs::path& entry) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(entry / "device", error))) return false;
  std::ifstream typeFile(entry / "type");
  int type = 0;
  return !typeFile || !(typeFile >> type) || type != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits starting at pos without its leading zeros; pos moves past the run.
std::string TakeNumber(const std::string& s, size_t& pos) {
  const size_t start = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  const std::string run = s.substr(start, pos - start);
  return run.substr(std::min(run.find_first_not_of('0'), run.size()));
}

// Orders names by their text, with runs of digits compared by their value: ttyS2 < ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string numberA = TakeNumber(a, i);
      const std::string numberB = TakeNumber(b, j);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

std::vector<std::string> SystemDevices(const std::string& sysClassTty) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(sysClassTty, error)) {
    if (IsRealDevice(entry.path())) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

}  // namespace

PortChoice ListLinuxPorts(const std::string& sysClassTty, const char* mv90Ports) {
  std::vector<std::string> items = SystemDevices(sysClassTty);
  std::istringstream extra(mv90Ports != nullptr ? mv90Ports : "");
  for (std::string path; std::getline(extra, path, ':');) {
    const std::string item = PortItemName(path);
    if (!item.empty() && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  return WithSelection(std::move(items));
}

std::string LinuxPortPath(const std::string& item, const std::string& dev) {
  return !item.empty() && item.front() != '/' ? dev + "/" + item : item;
}

}  // namespace platform
