// What mv90ctl ports prints: the columns a script cuts and the JSON it parses.
#include <gtest/gtest.h>

#include <vector>

#include "app/ctl/commands/PortsTool.h"

namespace {

using platform::PortAccess;

const std::vector<app::ListedPort> kPorts = {
    {"ttyS0", false, {"", "serial", PortAccess::Denied, -1, ""}},
    {"ttyUSB0",
     true,
     {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ftdi_sio", PortAccess::ReadWrite, 16,
      "/sys/class/tty/ttyUSB0/device/latency_timer"}},
    {"/tmp/sim\tport", false, {"", "", PortAccess::Missing, -1, ""}},
    {"COM3", false, {}},  // Windows tells nothing more
};

TEST(CtlPorts, TableHasAHeaderAndOneTabSeparatedLineAPort) {
  EXPECT_EQ(app::PortsTable(kPorts),
            "port\tselected\tby_id\tdriver\taccess\tlatency_ms\n"
            "ttyS0\tno\t-\tserial\tdenied\t-\n"
            "ttyUSB0\tyes\t/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0\tftdi_sio\trw\t16\n"
            "/tmp/sim\\tport\tno\t-\t-\tmissing\t-\n"
            "COM3\tno\t-\t-\t-\t-\n");
  EXPECT_EQ(app::PortsTable({}), "port\tselected\tby_id\tdriver\taccess\tlatency_ms\n");
}

TEST(CtlPorts, JsonHasTheSameFieldsWithNullForWhatIsNotTold) {
  EXPECT_EQ(
      app::PortsJson(kPorts),
      R"([{"port":"ttyS0","selected":false,"by_id":null,"driver":"serial","access":"denied","latency_ms":null},)"
      R"({"port":"ttyUSB0","selected":true,)"
      R"("by_id":"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0","driver":"ftdi_sio","access":"rw",)"
      R"("latency_ms":16},)"
      R"({"port":"/tmp/sim\tport","selected":false,"by_id":null,"driver":null,"access":"missing","latency_ms":null},)"
      R"({"port":"COM3","selected":false,"by_id":null,"driver":null,"access":null,"latency_ms":null}])");
  EXPECT_EQ(app::PortsJson({}), "[]");
}

TEST(CtlPorts, LatencyTimerLongerThanTheReplyTimerIsWarnedOfWithTheFix) {
  // The reply timer is 9 ms at 19200 baud, 68 ms at 1200; FTDI's default latency is 16 ms.
  EXPECT_EQ(app::LatencyWarnings(kPorts, 19200),
            "mv90ctl: warning: ttyUSB0 holds received bytes up to 16 ms (its latency timer), longer than the reply "
            "timer of 9 ms at 19200 baud: replies may be missed or cut. Set it to 1 ms (as root): echo 1 > "
            "/sys/class/tty/ttyUSB0/device/latency_timer\n");
  EXPECT_EQ(app::LatencyWarnings(kPorts, 1200), "");
  auto one = kPorts;
  one[1].Details.LatencyTimerMs = 1;
  EXPECT_EQ(app::LatencyWarnings(one, 115200), "");
}

}  // namespace
