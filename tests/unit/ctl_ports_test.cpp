// What mv90ctl ports prints: the columns a script cuts and the JSON it parses.
#include <gtest/gtest.h>

#include <vector>

#include "app/ctl/commands/PortsTool.h"

namespace {

using platform::PortAccess;

const std::vector<app::ListedPort> kPorts = {
    {"ttyS0", false, {"", "serial", PortAccess::Denied}},
    {"ttyUSB0",
     true,
     {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ftdi_sio", PortAccess::ReadWrite}},
    {"/tmp/sim\tport", false, {"", "", PortAccess::Missing}},
    {"COM3", false, {}},  // Windows tells nothing more
};

TEST(CtlPorts, TableHasAHeaderAndOneTabSeparatedLineAPort) {
  EXPECT_EQ(app::PortsTable(kPorts),
            "port\tselected\tby_id\tdriver\taccess\n"
            "ttyS0\tno\t-\tserial\tdenied\n"
            "ttyUSB0\tyes\t/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0\tftdi_sio\trw\n"
            "/tmp/sim\\tport\tno\t-\t-\tmissing\n"
            "COM3\tno\t-\t-\t-\n");
  EXPECT_EQ(app::PortsTable({}), "port\tselected\tby_id\tdriver\taccess\n");
}

TEST(CtlPorts, JsonHasTheSameFieldsWithNullForWhatIsNotTold) {
  EXPECT_EQ(
      app::PortsJson(kPorts),
      R"([{"port":"ttyS0","selected":false,"by_id":null,"driver":"serial","access":"denied"},)"
      R"({"port":"ttyUSB0","selected":true,)"
      R"("by_id":"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0","driver":"ftdi_sio","access":"rw"},)"
      R"({"port":"/tmp/sim\tport","selected":false,"by_id":null,"driver":null,"access":"missing"},)"
      R"({"port":"COM3","selected":false,"by_id":null,"driver":null,"access":null}])");
  EXPECT_EQ(app::PortsJson({}), "[]");
}

}  // namespace
