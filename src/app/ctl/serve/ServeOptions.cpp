#include "app/ctl/serve/ServeOptions.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "app/ctl/CtlOptions.h"
#include "config/SiteFile.h"

namespace app {

namespace {

constexpr int MaxIntervalS = 86400;
constexpr int TlsPort = 8883;

bool IsNameCharacter(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }

// A topic level, or with levels, several joined by '/'.
std::string CheckedName(const std::string& option, const std::string& name, bool levels) {
  bool sound = !name.empty() && name.front() != '/' && name.back() != '/' && name.find("//") == std::string::npos;
  for (const unsigned char c : name) sound = sound && (IsNameCharacter(c) || (levels && c == '/'));
  if (!sound)
    throw std::invalid_argument(option + ": '" + name + "' may hold only letters, digits, '_', '-' and '.'" +
                                (levels ? " (and '/' between levels)" : ""));
  return name;
}

// HOST or HOST:PORT.
void ParseBroker(const std::string& text, ServeOptions& o) {
  const size_t colon = text.rfind(':');
  o.Host = text.substr(0, colon);
  if (o.Host.empty()) throw std::invalid_argument("--mqtt needs HOST or HOST:PORT, not '" + text + "'");
  if (colon != std::string::npos) o.Port = ParseWholeNumber("--mqtt's port", text.substr(colon + 1), 1, 65535);
}

Protocol ProtocolOf(const config::Configuration& c) { return c.Protocol == 0 ? Protocol::Ft12 : Protocol::Modbus; }

// The instruments of a site file in the file's order, each at its own protocol and baud rate.
// The topics name an instrument by its address, so two at one address are refused.
std::vector<ServedInstrument> SiteInstruments(const std::string& path) {
  const auto refused = [](const std::string& why) {
    return std::invalid_argument("serve: " + why + "; nothing was sent or published");
  };
  config::Site site;
  try {
    site = config::ReadSiteFile(path);
  } catch (const config::FileError& e) {
    throw refused(e.what());
  }
  if (site.Instruments.empty()) throw refused(path + ": instruments: holds no instrument");
  std::vector<ServedInstrument> served;
  for (const config::Configuration& c : site.Instruments) {
    const auto same =
        std::find_if(served.begin(), served.end(), [&](const ServedInstrument& i) { return i.Address == c.Address; });
    if (same != served.end())
      throw refused(path + ": instruments[" + std::to_string(served.size()) +
                    "].address: " + std::to_string(c.Address) + " is also the address of instruments[" +
                    std::to_string(same - served.begin()) + "], and the topics name an instrument by its address");
    served.push_back({uint8_t(c.Address), LineSetting{ProtocolOf(c), c.Baud}});
  }
  return served;
}

std::vector<ServedInstrument> InstrumentsOf(const CommandArguments& a, int address) {
  const auto list = a.Value("--addresses");
  const auto site = a.Value("--site");
  if (list && site) throw std::invalid_argument("serve: --addresses and --site exclude each other");
  if (site) return SiteInstruments(*site);
  std::vector<ServedInstrument> served;
  for (const uint8_t at : list ? ParseAddressList(*list) : std::vector{uint8_t(address)}) served.push_back({at, {}});
  return served;
}

}  // namespace

const char* const ServeUsage =
    "  serve --mqtt HOST[:PORT] [--addresses LIST | --site SITE] [--line NAME] [--interval S]\n"
    "        [--topic PREFIX] [--discovery-prefix P | --no-discovery] [--client-id ID]\n"
    "        [--username U --password-file F] [--tls-ca FILE] [--no-clock-sync]\n"
    "      A gateway from the line to an MQTT broker (MQTT 3.1.1), for years: polls each instrument\n"
    "      of LIST (as discover takes it; default: --address) in turn at the selected protocol and\n"
    "      baud rate, or each instrument of the site file SITE (as site read writes it) in the\n"
    "      file's order at its own protocol, address and baud rate (its settings are not written);\n"
    "      one pass each as the window polls it (Start, one poll pass, Stop), then waits out what\n"
    "      is left of S seconds (default: none, as fast as the line allows). SITE is checked whole\n"
    "      first, as site apply checks it, and two of its instruments at one address are refused\n"
    "      (the topics name an instrument by its address): exit 2, nothing sent or published.\n"
    "      Publishes, retained, under PREFIX/LINE (default mv90, and the port's name, /dev/ left out):\n"
    "      ADDRESS/state, one JSON object a pass (time with its UTC offset, address, type, version,\n"
    "      model, each quantity shown by its symbol as {\"quantity\",\"value\",\"unit\"}, status,\n"
    "      user_text, device_clock); ADDRESS/availability, online or offline (offline after two\n"
    "      rounds in a row with no valid reply); availability, online for the line, and offline as\n"
    "      the connection's will and when the gateway ends. Home Assistant discovery configs go\n"
    "      to P/sensor/<id>/config (default P homeassistant), one a quantity, each instrument one\n"
    "      device. A broker that goes away is connected to again (a pause of 1 s growing to 30 s)\n"
    "      while the polling goes on, and gets every retained message again. Writes nothing to an\n"
    "      instrument but the FT1.2 poll's clock synchronisation, which --no-clock-sync leaves\n"
    "      out. The password is read from the first line of F, never from the command line.\n"
    "      --tls-ca makes the connection TLS (default port 8883), the broker's certificate checked\n"
    "      against FILE. SIGTERM or SIGINT: offline published for the line, a clean disconnect,\n"
    "      exit 0. A port that cannot be opened ends nothing: each round tries again.\n";

std::string LineNameOf(const std::string& port) {
  std::string name = port.rfind("/dev/", 0) == 0 ? port.substr(5) : port;
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !IsNameCharacter(c); }, '_');
  return name.empty() ? "line" : name;
}

ServeOptions ParseServeOptions(const std::vector<std::string>& arguments, const std::string& port, int address) {
  const CommandArguments a =
      ParseCommandArguments("serve", arguments,
                            {"--mqtt", "--addresses", "--site", "--line", "--interval", "--topic", "--discovery-prefix",
                             "--client-id", "--username", "--password-file", "--tls-ca"},
                            {"--no-clock-sync", "--no-discovery"}, 0);
  ServeOptions o;
  const auto broker = a.Value("--mqtt");
  if (!broker) throw std::invalid_argument("serve: --mqtt HOST[:PORT] is needed");
  o.TlsCa = a.Value("--tls-ca");
  if (o.TlsCa) o.Port = TlsPort;
  ParseBroker(*broker, o);
  o.Line = CheckedName("--line", a.Value("--line").value_or(LineNameOf(port)), false);
  if (const auto interval = a.Value("--interval"))
    o.IntervalS = ParseWholeNumber("--interval", *interval, 1, MaxIntervalS);
  o.Topic = CheckedName("--topic", a.Value("--topic").value_or(o.Topic), true);
  if (a.Has("--no-discovery") && a.Value("--discovery-prefix"))
    throw std::invalid_argument("serve: --no-discovery and --discovery-prefix exclude each other");
  o.DiscoveryPrefix =
      a.Has("--no-discovery")
          ? std::nullopt
          : std::optional(
                CheckedName("--discovery-prefix", a.Value("--discovery-prefix").value_or(*o.DiscoveryPrefix), true));
  o.ClientId = a.Value("--client-id").value_or("mv90ctl-" + o.Line);
  o.Username = a.Value("--username");
  o.PasswordFile = a.Value("--password-file");
  if (o.PasswordFile && !o.Username) throw std::invalid_argument("serve: --password-file needs --username");
  o.ClockSync = !a.Has("--no-clock-sync");
  o.Instruments = InstrumentsOf(a, address);
  return o;
}

std::string ReadPasswordFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) throw std::invalid_argument("serve: --password-file: cannot read " + path);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) throw std::invalid_argument("serve: --password-file: " + path + " begins with an empty line");
  return line;
}

}  // namespace app
