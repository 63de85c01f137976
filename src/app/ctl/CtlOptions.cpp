#include "app/ctl/CtlOptions.h"

#include <set>
#include <stdexcept>

namespace app {

const char* const CtlUsage =
    "Usage: mv90ctl [--port PATH] [--baud N] [--address N] [--protocol ft12|modbus] COMMAND [OPTIONS]\n"
    "\n"
    "Runs the mv90cfg program without a window, for scripted commissioning.\n"
    "The options select the port, baud rate, address and protocol in the main window\n"
    "(default: the window's own start values and port list).\n"
    "\n"
    "Commands:\n"
    "  poll [--passes N] [--search]\n"
    "      Presses Start, lets N whole poll passes run (default 1), presses Stop, then prints\n"
    "      the model line and every visible box of the main window as NAME<TAB>TEXT.\n"
    "      When no device answers, the search dialog is left at once unless --search is given.\n"
    "\n"
    "Message boxes go to standard error with their caption and text; the trace file\n"
    "io_debug.txt is written in the working directory as the window writes it.\n"
    "Exit codes: 0 a device was identified, 1 none was found, 2 a usage or port error.\n";

namespace {

int ParseInt(const std::string& option, const std::string& value, int min, int max) {
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || value.empty() || n < min || n > max)
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not '" + value + "'");
  return n;
}

}  // namespace

CtlOptions ParseCtlOptions(const std::vector<std::string>& args) {
  static const std::set<int> bauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  CtlOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.Help = true;
    } else if (!o.Command.empty()) {
      if (o.Command == "poll" && a == "--passes")
        o.Passes = ParseInt(a, value(), 1, 1000000);
      else if (o.Command == "poll" && a == "--search")
        o.Search = true;
      else
        o.Rest.push_back(a);
    } else if (a == "--port") {
      o.Port = value();
    } else if (a == "--baud") {
      o.Baud = ParseInt(a, value(), 1200, 115200);
      if (!bauds.count(*o.Baud)) throw std::invalid_argument("--baud must be one of 1200 2400 4800 9600 19200 38400 57600 115200");
    } else if (a == "--address") {
      o.Address = ParseInt(a, value(), 0, 255);
    } else if (a == "--protocol") {
      o.Protocol = value();
      if (*o.Protocol != "ft12" && *o.Protocol != "modbus") throw std::invalid_argument("--protocol must be ft12 or modbus");
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.Command = a;
    }
  }
  if (o.Help) return o;
  if (o.Command.empty()) throw std::invalid_argument("no command given");
  if (o.Command != "poll") throw std::invalid_argument("unknown command " + o.Command);
  if (!o.Rest.empty()) throw std::invalid_argument("unexpected argument " + o.Rest.front());
  return o;
}

}  // namespace app
