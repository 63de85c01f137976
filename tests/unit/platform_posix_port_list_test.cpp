// The Linux port list over a small /sys/class/tty of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/LinuxPortList.h"

namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

// A small /sys/class/tty: entries with and without a device behind them.
class PlatformLinuxPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mv90-sysfs-" + std::to_string(std::random_device{}()));
    tty_ = root_ / "class" / "tty";
    fs::create_directories(root_ / "devices" / "port");
    fs::create_directories(tty_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // An entry; with a `device` link when hasDevice, with a `type` file when type is given.
  void Entry(const std::string& name, bool hasDevice, const char* type = nullptr) {
    fs::create_directories(tty_ / name);
    if (hasDevice) fs::create_directory_symlink(root_ / "devices" / "port", tty_ / name / "device");
    if (type != nullptr) std::ofstream(tty_ / name / "type") << type << "\n";
  }

  fs::path root_;
  fs::path tty_;
};

TEST_F(PlatformLinuxPorts, ListsRealDevicesInNaturalOrderThenTheNamedPorts) {
  Entry("tty0", false);
  Entry("console", false);
  Entry("ptmx", false);
  Entry("ttyS0", true, "4");
  Entry("ttyS1", true, "0");  // placeholder of the 8250 driver: no UART there
  Entry("ttyS2", true, "4");
  Entry("ttyS10", true, "4");
  Entry("ttyUSB10", true);
  Entry("ttyUSB9", true);
  Entry("ttyACM0", true);

  const platform::PortChoice choice = platform::ListLinuxPorts(tty_.string(), "/tmp/sim::/dev/ttyUSB9:/tmp/b");
  EXPECT_EQ(choice.Items, (Items{"ttyACM0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB9", "ttyUSB10", "/tmp/sim", "/tmp/b"}));
  EXPECT_EQ(choice.Selected, 1);
}

TEST_F(PlatformLinuxPorts, WithoutDevicesOnlyTheNamedPortsAreListed) {
  const struct {
    const char* Mv90Ports;
    Items Expected;
    int Selected;
  } cases[] = {
      {nullptr, {}, -1},
      {"", {}, -1},
      {"/tmp/sim", {"/tmp/sim"}, -1},
      {"/tmp/a:/tmp/b", {"/tmp/a", "/tmp/b"}, 1},
      {"/tmp/a:/tmp/a:", {"/tmp/a"}, -1},
      {"/dev/pts/3:/tmp/b", {"pts/3", "/tmp/b"}, 1},
  };
  for (const auto& c : cases) {
    const platform::PortChoice choice = platform::ListLinuxPorts((root_ / "missing").string(), c.Mv90Ports);
    EXPECT_EQ(choice.Items, c.Expected) << (c.Mv90Ports ? c.Mv90Ports : "unset");
    EXPECT_EQ(choice.Selected, c.Selected);
  }
}

}  // namespace
