// The details of Linux ports over a /dev and /sys of the test's own, laid out as udev and the
// kernel lay them out: by-id links of USB adapters, the driver links of a USB serial adapter,
// an ACM modem and a UART behind the serial core's own layers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/posix/LinuxPortDetails.h"

namespace {

namespace fs = std::filesystem;
using platform::PortAccess;

class PlatformLinuxPortDetails : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mv90-ports-" + std::to_string(std::random_device{}()));
    roots_ = {(root_ / "dev").string(), (root_ / "sys" / "class" / "tty").string()};
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "pts/3", "serial/by-id/.keep"}) Node(name);
    ByIdLink("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "../../ttyUSB0");
    ByIdLink("usb-Prolific_USB-Serial_Controller-if00-port0", "../../ttyUSB1");
    ByIdLink("usb-1a86_USB_Serial-if00-port0", "../../ttyUSB1");  // a second link: the first by name is kept
    ByIdLink("usb-FTDI_unplugged-if00-port0", "../../ttyUSB5");   // left behind by a removed adapter
    Tty("ttyUSB0", "devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0", {{"", "usb-serial/drivers/ftdi_sio"}});
    Tty("ttyUSB1", "devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB1", {{"", "usb-serial/drivers/pl2303"}});
    Tty("ttyACM0", "devices/pci0000:00/usb1/1-3/1-3:1.0", {{"", "usb/drivers/cdc_acm"}});
    // Since Linux 6.5 a UART's tty hangs below a port and a ctrl device of the serial core.
    Tty("ttyS0", "devices/pnp0/00:00/00:00:0/00:00:0.0",
        {{"", "serial-base/drivers/port"}, {"..", "serial-base/drivers/ctrl"}, {"../..", "pnp/drivers/serial"}});
    Tty("ttyS1", "devices/platform/serial8250/serial8250:0/serial8250:0.1",
        {{"", "serial-base/drivers/port"}, {"..", "serial-base/drivers/ctrl"}});  // no driver above
  }
  void TearDown() override { fs::remove_all(root_); }

  // A file standing for a device node under dev.
  void Node(const std::string& name) {
    fs::create_directories((root_ / "dev" / name).parent_path());
    std::ofstream(root_ / "dev" / name).put('\n');
  }
  void ByIdLink(const std::string& name, const std::string& target) {
    fs::create_symlink(target, root_ / "dev" / "serial" / "by-id" / name);
  }
  // sys/class/tty/NAME with its device link, and at each folder given relative to the device
  // a driver link into sys/bus.
  void Tty(const std::string& name, const std::string& device,
           std::initializer_list<std::pair<std::string, std::string>> drivers) {
    const fs::path sys = root_ / "sys";
    fs::create_directories(sys / "class" / "tty" / name);
    fs::create_directories(sys / device);
    fs::create_directory_symlink(sys / device, sys / "class" / "tty" / name / "device");
    for (const auto& [at, driver] : drivers) {
      fs::create_directories(sys / "bus" / driver);
      fs::create_directory_symlink(sys / "bus" / driver, (sys / device / at).lexically_normal() / "driver");
    }
  }
  std::string Dev(const std::string& name) const { return (root_ / "dev" / name).string(); }

  fs::path root_;
  platform::LinuxRoots roots_;
};

TEST_F(PlatformLinuxPortDetails, EachPortHasItsStableNameAndDriver) {
  const std::string ftdi = Dev("serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
  const struct {
    std::string Item;
    std::string ById;
    std::string Driver;
    PortAccess Access;
  } cases[] = {
      {"ttyUSB0", ftdi, "ftdi_sio", PortAccess::ReadWrite},
      {"serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", ftdi, "ftdi_sio", PortAccess::ReadWrite},
      {"ttyUSB1", Dev("serial/by-id/usb-1a86_USB_Serial-if00-port0"), "pl2303", PortAccess::ReadWrite},
      {"ttyACM0", "", "cdc_acm", PortAccess::ReadWrite},
      {"ttyS0", "", "serial", PortAccess::ReadWrite},
      {"pts/3", "", "", PortAccess::ReadWrite},                   // a pseudo-terminal: no tty device of sys
      {Dev("ttyUSB0"), ftdi, "ftdi_sio", PortAccess::ReadWrite},  // a path of MV90_PORTS
      {"ttyUSB5", "", "", PortAccess::Missing},                   // only its by-id link is left
      {"ttyUSB9", "", "", PortAccess::Missing},
  };
  for (const auto& c : cases) {
    const platform::PortDetails details = platform::DescribeLinuxPort(c.Item, roots_);
    EXPECT_EQ(details.ById, c.ById) << c.Item;
    EXPECT_EQ(details.Driver, c.Driver) << c.Item;
    EXPECT_EQ(details.Access, c.Access) << c.Item;
  }
}

TEST_F(PlatformLinuxPortDetails, LatencyTimerOfAnFtdiAdapterIsRead) {
  const fs::path file = root_ / "sys" / "devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0" / "latency_timer";
  std::ofstream(file) << "16\n";
  const platform::PortDetails ftdi = platform::DescribeLinuxPort("ttyUSB0", roots_);
  EXPECT_EQ(ftdi.LatencyTimerMs, 16);
  EXPECT_EQ(fs::path(ftdi.LatencyTimerFile), fs::path(roots_.SysClassTty) / "ttyUSB0/device/latency_timer");
  for (const char* other : {"ttyUSB1", "ttyS0", "pts/3", "ttyUSB9"}) {
    const platform::PortDetails details = platform::DescribeLinuxPort(other, roots_);
    EXPECT_EQ(details.LatencyTimerMs, -1) << other;
    EXPECT_EQ(details.LatencyTimerFile, "") << other;
  }
}

TEST_F(PlatformLinuxPortDetails, DriverIsOnlyToldForATtyDeviceDirectlyUnderDev) {
  const fs::path elsewhere = root_ / "ttyUSB0";  // same name, outside dev
  std::ofstream(elsewhere).put('\n');
  EXPECT_EQ(platform::TtyDriver(elsewhere.string(), roots_), "");
  fs::create_symlink(Dev("ttyUSB0"), root_ / "adapter");  // a link to a device is the device
  EXPECT_EQ(platform::TtyDriver((root_ / "adapter").string(), roots_), "ftdi_sio");
  EXPECT_EQ(platform::ByIdLink((root_ / "adapter").string(), roots_.Dev),
            Dev("serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
  Node("ttyS1");
  EXPECT_EQ(platform::TtyDriver(Dev("ttyS1"), roots_), "") << "only the serial core's layers: no driver to name";
}

TEST_F(PlatformLinuxPortDetails, WithoutByIdFolderOrSysNothingIsTold) {
  const platform::LinuxRoots bare{(root_ / "nodev").string(), (root_ / "nosys").string()};
  fs::create_directories(bare.Dev);
  std::ofstream(fs::path(bare.Dev) / "ttyUSB0").put('\n');
  const platform::PortDetails details = platform::DescribeLinuxPort("ttyUSB0", bare);
  EXPECT_EQ(details.ById, "");
  EXPECT_EQ(details.Driver, "");
  EXPECT_EQ(details.Access, PortAccess::ReadWrite);
}

// Root may open any file whatever its mode; the end-to-end tests check this as another user.
TEST_F(PlatformLinuxPortDetails, PortWhoseModeRefusesThisUserIsDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes every file";
  for (const fs::perms mode : {fs::perms::none, fs::perms::owner_read, fs::perms::owner_write}) {
    fs::permissions(Dev("ttyUSB0"), mode);
    EXPECT_EQ(platform::AccessOf(Dev("ttyUSB0")), PortAccess::Denied) << int(mode);
  }
  fs::permissions(Dev("ttyUSB0"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(platform::AccessOf(Dev("ttyUSB0")), PortAccess::ReadWrite);
}

}  // namespace
