#include "platform/posix/LinuxPortDetails.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/posix/LinuxPortList.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The file a path resolves to, every link followed; empty when there is none.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path target = fs::canonical(path, error);
  return error ? fs::path() : target;
}

// The bus of the driver a device's `driver` link names (.../bus/BUS/drivers/NAME).
std::string DriverBus(const fs::path& driverLink) { return driverLink.parent_path().parent_path().filename().string(); }

}  // namespace

std::string ByIdLink(const std::string& path, const std::string& dev) {
  const fs::path target = Resolved(path);
  if (target.empty()) return "";
  std::vector<std::string> links;
  std::error_code error;
  // Without a by-id directory the error code is set and the loop runs zero times.
  for (const auto& entry : fs::directory_iterator(fs::path(dev) / "serial" / "by-id", error))
    if (Resolved(entry.path()) == target) links.push_back(entry.path().string());
  // Directory order is unspecified, so the smallest name keeps the answer stable.
  return links.empty() ? "" : *std::min_element(links.begin(), links.end());
}

std::string TtyDriver(const std::string& path, const LinuxRoots& roots) {
  const fs::path target = Resolved(path);
  if (target.empty() || target.parent_path() != Resolved(roots.Dev)) return "";
  std::error_code error;
  fs::path driver;
  // Climbs from the tty's device while the driver is on bus serial-base. The first other driver
  // ends the walk, and so does a level without a driver link, which leaves error set and the
  // result empty.
  for (fs::path device = Resolved(fs::path(roots.SysClassTty) / target.filename() / "device"); !device.empty();
       device = device.parent_path()) {
    driver = fs::read_symlink(device / "driver", error);
    if (error || DriverBus(driver) != "serial-base") break;
  }
  return error ? "" : driver.filename().string();
}

std::pair<int, std::string> LatencyTimer(const std::string& path, const LinuxRoots& roots) {
  const fs::path target = Resolved(path);
  if (target.empty() || target.parent_path() != Resolved(roots.Dev)) return {-1, ""};
  const fs::path file = fs::path(roots.SysClassTty) / target.filename() / "device" / "latency_timer";
  std::ifstream in(file);
  int ms = -1;
  if (!(in >> ms) || ms < 0) return {-1, ""};
  return {ms, file.string()};
}

PortAccess AccessOf(const std::string& path) {
  if (access(path.c_str(), R_OK | W_OK) == 0) return PortAccess::ReadWrite;
  // errno is still the one access() set, so nothing may be called in between.
  return errno == ENOENT || errno == ENOTDIR ? PortAccess::Missing : PortAccess::Denied;
}

PortDetails DescribeLinuxPort(const std::string& item, const LinuxRoots& roots) {
  const std::string path = LinuxPortPath(item, roots.Dev);
  const auto [latencyMs, latencyFile] = LatencyTimer(path, roots);
  return {ByIdLink(path, roots.Dev), TtyDriver(path, roots), AccessOf(path), latencyMs, latencyFile};
}

}  // namespace platform
