#include "app/ctl/CtlOptions.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace app {

const char* const CtlUsage =
    "Usage: mv90ctl [--port PORT] [--baud N] [--address N] [--protocol ft12|modbus] [--timeout S]\n"
    "               COMMAND [ARGUMENTS]\n"
    "\n"
    "Runs the mv90cfg program without a window, for scripted commissioning. The options select\n"
    "the port, baud rate, address and protocol in the main window (default: the window's own\n"
    "start values: 19200 baud, address 0, FT1.2, and its port list, which includes MV90_PORTS).\n"
    "PORT is a name as the port list shows it (COM3 on Windows, ttyUSB0 on Linux) or a path.\n"
    "--timeout ends the command unfinished after S seconds (exit 1). Without it a poll has 30\n"
    "seconds for each pass asked for, from the end of the identification; the other commands\n"
    "have no limit.\n"
    "\n"
    "Commands:\n"
    "  poll [--passes N] [--search]\n"
    "      Presses Start, lets N whole poll passes run (default 1), presses Stop, then prints the\n"
    "      model line and every visible box of the main window, one per line as NAME<TAB>TEXT\n"
    "      (a tab, line break or other control character in a text is printed as \\t, \\n, \\xHH,\n"
    "      a backslash as \\\\). A pass counts only when every request of it brought a reply.\n"
    "      When no device answers, the search dialog is left at once unless --search is given,\n"
    "      which runs the search over addresses 0 to 255 first.\n"
    "  search\n"
    "      Runs the search dialog over addresses 0 to 255; prints the address found and the model line.\n"
    "  set [--new-protocol ft12|modbus] [--new-address N] [--new-baud N] [--kt V] [--kn V]\n"
    "      [--min1 V] [--max1 V] [--min2 V] [--max2 V]\n"
    "      The settings dialog with those boxes changed, then OK. Numbers are typed as in the dialog:\n"
    "      decimal comma, optional exponent (\"+123,4567\", \"-1,234567e2\"). Then identifies the\n"
    "      instrument at its new settings and prints the main window's selectors and model line.\n"
    "  text TEXT\n"
    "      The user text dialog with TEXT (at most 32 characters), then OK, when an instrument\n"
    "      answers at the address.\n"
    "  calibrate --quantity Q --value V\n"
    "      The calibration dialog with the item Q of the instrument's type (I, U, F, Ia, Ib, Ic,\n"
    "      Ua, Ub, Uc), the set value V, OK and Yes. Needs address 0 and FT1.2.\n"
    "  adc --channel Ia|Ib|Ic|Ua|Ub|Uc|Vref --count N --file F\n"
    "      The ADC samples dialog (FT1.2; types MV91, MV92, MV94, MV95, MV96) writing F; prints the samples.\n"
    "  snapshot read\n"
    "      The snapshot dialog's read: prints the snapshot number and the boxes shown.\n"
    "  snapshot write N\n"
    "      The snapshot dialog's write: broadcasts the snapshot command with the number N.\n"
    "\n"
    "Message boxes go to standard error with their caption and text; the trace file\n"
    "io_debug.txt is written in the working directory as the window writes it. SIGINT and\n"
    "SIGTERM end a command as the window's Exit does: what was read so far is printed.\n"
    "Exit codes: 0 the command did what was asked; 1 the instrument did not answer what was\n"
    "needed (no device found, a poll short of its passes, the time-out); 2 a usage error, a\n"
    "value or request the program refused, or an error box (port, file or trace file error);\n"
    "128 + N after signal N.\n";

int ParseWholeNumber(const std::string& option, const std::string& value, int min, int max) {
  size_t used = 0;
  long n = 0;
  try {
    n = std::stol(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (value.empty() || used != value.size() || n < min || n > max)
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not '" + value + "'");
  return int(n);
}

CtlOptions ParseCtlOptions(const std::vector<std::string>& args) {
  static const std::set<int> bauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  CtlOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.Help = true;
      continue;
    }
    if (!o.Command.empty()) {
      o.Arguments.push_back(a);
      continue;
    }
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--port") {
      o.Port = value();
    } else if (a == "--baud") {
      o.Baud = ParseWholeNumber(a, value(), 1200, 115200);
      if (!bauds.count(*o.Baud))
        throw std::invalid_argument("--baud must be one of 1200 2400 4800 9600 19200 38400 57600 115200");
    } else if (a == "--address") {
      o.Address = ParseWholeNumber(a, value(), 0, 255);
    } else if (a == "--timeout") {
      o.TimeoutS = ParseWholeNumber(a, value(), 1, 1000000);
    } else if (a == "--protocol") {
      o.Protocol = value();
      if (*o.Protocol != "ft12" && *o.Protocol != "modbus")
        throw std::invalid_argument("--protocol must be ft12 or modbus");
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.Command = a;
    }
  }
  if (!o.Help && o.Command.empty()) throw std::invalid_argument("no command given");
  return o;
}

bool CommandArguments::Has(const std::string& flag) const {
  return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

std::optional<std::string> CommandArguments::Value(const std::string& option) const {
  const auto it = Values.find(option);
  return it == Values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

CommandArguments ParseCommandArguments(const std::string& command, const std::vector<std::string>& args,
                                       const std::vector<std::string>& valueOptions,
                                       const std::vector<std::string>& flags, size_t words) {
  const auto known = [](const std::vector<std::string>& list, const std::string& a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  CommandArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (known(valueOptions, a)) {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      parsed.Values[a] = args[++i];
    } else if (known(flags, a)) {
      parsed.Flags.push_back(a);
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument(command + ": unknown option " + a);
    } else {
      parsed.Words.push_back(a);
    }
  }
  if (parsed.Words.size() != words)
    throw std::invalid_argument(command + ": expected " + std::to_string(words) + " argument(s), got " +
                                std::to_string(parsed.Words.size()));
  return parsed;
}

}  // namespace app
