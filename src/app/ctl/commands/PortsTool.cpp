#include "app/ctl/commands/PortsTool.h"

#include <iostream>

#include "app/ctl/Commands.h"
#include "app/ctl/CtlSession.h"
#include "app/ctl/Json.h"
#include "link/Exchange.h"
#include "platform/SystemPorts.h"

namespace app {

namespace {

// The access field's word; "" where the system cannot tell.
std::string AccessWord(platform::PortAccess access) {
  switch (access) {
    case platform::PortAccess::ReadWrite:
      return "rw";
    case platform::PortAccess::Denied:
      return "denied";
    case platform::PortAccess::Missing:
      return "missing";
    case platform::PortAccess::Unknown:
      break;
  }
  return "";
}

std::string Field(const std::string& text) { return text.empty() ? "-" : EscapeControls(text); }

std::string LatencyField(int ms) { return ms < 0 ? "-" : std::to_string(ms); }

// The baud rate the window starts with, which mv90ctl keeps without --baud.
constexpr int DefaultBaud = 19200;

JsonObject& AddTold(JsonObject& object, std::string_view key, const std::string& text) {
  return text.empty() ? object.AddNull(key) : object.Add(key, text);
}

int Ports(const CtlOptions& o) {
  const bool json = ParseCommandArguments("ports", o.Arguments, {}, {"--json"}, 0).Has("--json");
  const platform::PortChoice choice = platform::ListSystemPorts();
  std::vector<ListedPort> ports;
  for (size_t i = 0; i < choice.Items.size(); ++i)
    ports.push_back({choice.Items[i], int(i) == choice.Selected, platform::DescribeSystemPort(choice.Items[i])});
  std::cout << (json ? PortsJson(ports) + "\n" : PortsTable(ports));
  std::cerr << LatencyWarnings(ports, o.Baud.value_or(DefaultBaud));
  return ExitOk;
}

}  // namespace

std::string PortsTable(const std::vector<ListedPort>& ports) {
  std::string text = "port\tselected\tby_id\tdriver\taccess\tlatency_ms\n";
  for (const ListedPort& p : ports)
    text += Field(p.Name) + "\t" + (p.Selected ? "yes" : "no") + "\t" + Field(p.Details.ById) + "\t" +
            Field(p.Details.Driver) + "\t" + Field(AccessWord(p.Details.Access)) + "\t" +
            LatencyField(p.Details.LatencyTimerMs) + "\n";
  return text;
}

std::string LatencyWarnings(const std::vector<ListedPort>& ports, int baud) {
  const int periodMs = serial::TimingForBaud(baud).Timer1IntervalMs;
  std::string text;
  for (const ListedPort& p : ports) {
    if (p.Details.LatencyTimerMs <= periodMs) continue;
    text += "mv90ctl: warning: " + EscapeControls(p.Name) + " holds received bytes up to " +
            std::to_string(p.Details.LatencyTimerMs) + " ms (its latency timer), longer than the reply timer of " +
            std::to_string(periodMs) + " ms at " + std::to_string(baud) +
            " baud: replies may be missed or cut. Set it to 1 ms (as root): echo 1 > " +
            EscapeControls(p.Details.LatencyTimerFile) + "\n";
  }
  return text;
}

std::string PortsJson(const std::vector<ListedPort>& ports) {
  std::vector<std::string> items;
  for (const ListedPort& p : ports) {
    JsonObject object;
    object.Add("port", p.Name).AddBool("selected", p.Selected);
    AddTold(object, "by_id", p.Details.ById);
    AddTold(object, "driver", p.Details.Driver);
    AddTold(object, "access", AccessWord(p.Details.Access));
    if (p.Details.LatencyTimerMs < 0)
      object.AddNull("latency_ms");
    else
      object.AddInteger("latency_ms", p.Details.LatencyTimerMs);
    items.push_back(object.Text());
  }
  return JsonArray(items);
}

const CtlTool PortsTool{"ports",
                        "  ports [--json]\n"
                        "      Lists the port list as the window builds it (MV90_PORTS included) without opening a\n"
                        "      port or the trace file: a header line, then one line a port with the tab-separated\n"
                        "      fields port (the name --port takes), selected (yes for the port the window and\n"
                        "      mv90ctl start with), by_id (its stable link under /dev/serial/by-id/), driver (the\n"
                        "      kernel driver) and access (rw when this user may open it for reading and writing,\n"
                        "      denied, or missing) and latency_ms (the latency timer of an FTDI adapter); a field\n"
                        "      the system does not tell is \"-\" (on Windows: all of the last four). --json prints\n"
                        "      the same as a JSON array, null for \"-\". A latency timer longer than the reply\n"
                        "      timer at the baud rate (--baud, default 19200) is warned of, with the fix.\n",
                        Ports};

}  // namespace app
