// mv90ctl serve without a broker: its options (nothing that reaches a topic may add a level
// or a wildcard), the password file, the site file checked whole, the discovery configs, and
// its rounds on the simulated line and the virtual clock: what is published, availability
// after two rounds without a valid reply, discovery once per instrument, a dead instrument's
// message box said once, a site's instruments each at its own protocol and baud rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ctl/serve/Gateway.h"
#include "app/ctl/serve/GatewayMessages.h"
#include "app/ctl/serve/ServeOptions.h"
#include "config/SiteFile.h"
#include "support/SimProgram.h"

namespace {

std::string Refusal(const std::vector<std::string>& arguments) {
  try {
    app::ParseServeOptions(arguments, "/dev/ttyUSB0", 1);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(CtlServe, OptionsThatWouldBendATopicOrLackWhatIsNeededAreRefused) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Said;
  } cases[] = {
      {{}, "--mqtt HOST[:PORT] is needed"},
      {{"--mqtt", ":1883"}, "--mqtt needs HOST or HOST:PORT"},
      {{"--mqtt", "b:0"}, "--mqtt's port needs a whole number from 1 to 65535"},
      {{"--mqtt", "b", "--line", "a/b"}, "--line: 'a/b' may hold only letters"},
      {{"--mqtt", "b", "--line", "a+"}, "--line: 'a+' may hold only"},
      {{"--mqtt", "b", "--line", ""}, "--line: '' may hold only"},
      {{"--mqtt", "b", "--topic", "site/#"}, "--topic: 'site/#' may hold only"},
      {{"--mqtt", "b", "--topic", "a//b"}, "--topic: 'a//b'"},
      {{"--mqtt", "b", "--topic", "/a"}, "--topic: '/a'"},
      {{"--mqtt", "b", "--discovery-prefix", "home assistant"}, "--discovery-prefix: 'home assistant'"},
      {{"--mqtt", "b", "--password-file", "p"}, "--password-file needs --username"},
      {{"--mqtt", "b", "--no-discovery", "--discovery-prefix", "ha"}, "exclude each other"},
      {{"--mqtt", "b", "--addresses", "1-300"}, "--addresses: '1-300'"},
      {{"--mqtt", "b", "--interval", "0"}, "--interval needs a whole number from 1"},
      {{"--mqtt", "b", "--password", "secret"}, "serve: unknown option --password"},
  };
  for (const auto& c : cases) EXPECT_NE(Refusal(c.Arguments).find(c.Said), std::string::npos) << Refusal(c.Arguments);
}

TEST(CtlServe, DefaultsComeFromTheMainWindowsPortAndAddress) {
  const app::ServeOptions o = app::ParseServeOptions({"--mqtt", "broker"}, "/dev/ttyUSB0", 7);
  EXPECT_EQ(o.Host, "broker");
  EXPECT_EQ(o.Port, 1883);
  EXPECT_EQ(o.Instruments, (std::vector<app::ServedInstrument>{{7, {}}}));
  EXPECT_EQ(o.Line, "ttyUSB0");
  EXPECT_EQ(o.Topic, "mv90");
  EXPECT_EQ(o.DiscoveryPrefix, "homeassistant");
  EXPECT_EQ(o.ClientId, "mv90ctl-ttyUSB0");
  EXPECT_TRUE(o.ClockSync);
  EXPECT_EQ(app::LineNameOf("/dev/pts/3"), "pts_3");
  EXPECT_EQ(app::LineNameOf("COM3"), "COM3");
  EXPECT_EQ(app::ParseServeOptions({"--mqtt", "b", "--tls-ca", "ca.pem"}, "p", 0).Port, 8883);
  EXPECT_EQ(app::ParseServeOptions({"--mqtt", "b:1884", "--tls-ca", "ca.pem"}, "p", 0).Port, 1884);
  const app::ServeOptions more = app::ParseServeOptions(
      {"--mqtt", "b", "--addresses", "3,1-2", "--topic", "site/a", "--no-discovery", "--no-clock-sync"}, "p", 0);
  EXPECT_EQ(more.Instruments, (std::vector<app::ServedInstrument>{{1, {}}, {2, {}}, {3, {}}}));
  EXPECT_EQ(more.Topic, "site/a");
  EXPECT_FALSE(more.DiscoveryPrefix);
  EXPECT_FALSE(more.ClockSync);
}

TEST(CtlServe, ThePasswordIsTheFilesFirstLineAndNeverInAnError) {
  const testing_support::ScratchDirectory scratch;
  const std::string path = "password";
  std::ofstream(path, std::ios::binary) << "s3cret pass\r\nsecond line\n";
  EXPECT_EQ(app::ReadPasswordFile(path), "s3cret pass");
  std::ofstream(path, std::ios::binary) << "\nsecret\n";
  try {
    app::ReadPasswordFile(path);
    ADD_FAILURE() << "an empty first line is no password";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
  EXPECT_THROW(app::ReadPasswordFile("missing"), std::invalid_argument);
}

// An instrument of a site file: its type with every setting 1, at its connection.
config::Configuration SiteEntry(char type, app::Protocol protocol, int address, int baud) {
  config::Configuration c{uint8_t(type), 1, "model", protocol == app::Protocol::Ft12 ? 0 : 1, address, baud, {}, ""};
  for (const catalog::Setting& setting : config::SettingsOf(*catalog::FindType(uint8_t(type))))
    c.Settings.push_back({setting.In, 1.0f});
  return c;
}

void WriteSite(const std::string& path, std::vector<config::Configuration> instruments) {
  std::ofstream(path, std::ios::binary) << config::SiteJson(
      {"COM2", "2027-01-02T10:00:00+00:00", std::move(instruments)});
}

constexpr app::Protocol Ft12 = app::Protocol::Ft12;
constexpr app::Protocol Modbus = app::Protocol::Modbus;

TEST(CtlServe, ASiteFileIsCheckedWholeAndAFaultNamesTheFileAndTheKey) {
  const testing_support::ScratchDirectory scratch;
  WriteSite("one_address.json", {SiteEntry('K', Ft12, 1, 9600), SiteEntry('A', Modbus, 1, 19200)});
  WriteSite("baud.json", {SiteEntry('K', Ft12, 1, 9600), SiteEntry('A', Modbus, 5, 1000)});
  WriteSite("empty.json", {});
  std::ofstream("cut.json") << R"({"format": "mv90cfg-site/1", "port": )";
  const struct {
    const char* File;
    const char* Said;
  } cases[] = {
      {"one_address.json", "serve: one_address.json: instruments[1].address: 1 is also the address of instruments[0]"},
      {"baud.json", "serve: baud.json: instruments[1].baud: "},
      {"empty.json", "serve: empty.json: instruments: holds no instrument"},
      {"cut.json", "serve: cut.json:1:38: not JSON"},
      {"missing.json", "serve: missing.json: "},
  };
  for (const auto& c : cases) {
    const std::string said = Refusal({"--mqtt", "b", "--site", c.File});
    EXPECT_EQ(said.find(c.Said), 0u) << said;
    EXPECT_TRUE(said.ends_with("; nothing was sent or published")) << said;
  }
  WriteSite("site.json", {SiteEntry('K', Ft12, 1, 9600)});
  EXPECT_EQ(Refusal({"--mqtt", "b", "--site", "site.json", "--addresses", "1"}),
            "serve: --addresses and --site exclude each other");
}

TEST(CtlServe, DiscoveryGivesEachShownQuantityASensorOfItsClass) {
  const app::Topics topics{"site/a", "north"};
  const std::vector<app::Message> configs = app::DiscoveryConfigs(topics, "ha", 5, 'A', 2);
  ASSERT_EQ(configs.size(), 4u) << "I, Kt, Imin, Imax";
  EXPECT_EQ(configs[0].Topic, "ha/sensor/site_a_north_5_I/config");
  const std::string& i = configs[0].Payload;
  for (const char* field :
       {R"("unique_id":"site_a_north_5_I")", R"("state_topic":"site/a/north/5/state")",
        R"("unit_of_measurement":"A","device_class":"current","state_class":"measurement")",
        R"({"topic":"site/a/north/availability"},{"topic":"site/a/north/5/availability"}],"availability_mode":"all")",
        R"("model":"MV91","sw_version":"2")"})
    EXPECT_NE(i.find(field), std::string::npos) << field << "\n" << i;
  EXPECT_EQ(i.find("entity_category"), std::string::npos) << "a measurement";
  const std::string& kt = configs[1].Payload;
  EXPECT_EQ(kt.find("device_class"), std::string::npos) << kt;
  EXPECT_EQ(kt.find("unit_of_measurement"), std::string::npos) << kt;
  EXPECT_NE(kt.find(R"("entity_category":"diagnostic")"), std::string::npos) << "a setting: " << kt;
  EXPECT_EQ(app::ModelName('a'), "MV91-3");
  EXPECT_EQ(app::DiscoveryConfigs(topics, "ha", 5, 'K', 0).size(), 20u) << "no power factor at version 0";
}

// What the gateway published, in order.
class Recorded final : public app::Broker {
 public:
  void Publish(const app::Message& m) override { Messages.push_back(m); }
  std::vector<app::Message> Messages;
  std::vector<std::string> On(const std::string& topic) const {
    std::vector<std::string> payloads;
    for (const app::Message& m : Messages)
      if (m.Topic == topic) payloads.push_back(m.Payload);
    return payloads;
  }
  size_t Configs() const {
    return size_t(std::count_if(Messages.begin(), Messages.end(),
                                [](const app::Message& m) { return m.Topic.ends_with("/config"); }));
  }
};

class CtlServeRounds : public testing_support::SimProgram {
 protected:
  CtlServeRounds() {
    backend.OnMessageBox = [this](const ui::MessageBoxSpec& box) { printed.push_back(box.Text); };
  }
  app::ServeOptions Options() {
    app::ServeOptions o;
    o.Instruments = {{Address, {}}, {9, {}}};
    o.Line = "north";
    return o;
  }
  app::CtlReport report;
  app::CtlSession session{app, backend, form, report, {}};
  Recorded broker;
  std::vector<std::string> printed;
};

TEST_F(CtlServeRounds, AvailabilityFollowsTwoRoundsWithoutAValidReplyAndDiscoveryComesOnce) {
  sim::Instrument& in = AddInstrument('A', 2, sim::Protocol::Modbus);
  app::Gateway gateway(session, Options(), broker);
  EXPECT_EQ(broker.On("mv90/north/availability"), std::vector<std::string>{"online"});
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/1/availability"), std::vector<std::string>{"online"});
  EXPECT_TRUE(broker.On("mv90/north/9/availability").empty()) << "one round without a reply is not yet offline";
  EXPECT_EQ(broker.Configs(), 4u);
  ASSERT_EQ(broker.On("mv90/north/1/state").size(), 1u);
  EXPECT_NE(broker.On("mv90/north/1/state")[0].find(R"("Kt":{"quantity":"Kt","value":150,"unit":"")"),
            std::string::npos);
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/9/availability"), std::vector<std::string>{"offline"});
  EXPECT_EQ(broker.Configs(), 4u) << "the configs go out once for an instrument";

  in.Faults.NoAnswer = true;
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/1/availability").size(), 1u) << "still online after one silent round";
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/1/availability"), (std::vector<std::string>{"online", "offline"}));
  EXPECT_EQ(broker.On("mv90/north/1/state").size(), 2u) << "no state for a round that brought nothing";
  in.Faults.NoAnswer = false;
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/1/availability"), (std::vector<std::string>{"online", "offline", "online"}));
  EXPECT_EQ(broker.On("mv90/north/9/availability").size(), 1u);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), printed.front()), 2)
      << "the not-found box is said when it first comes for each instrument, not every round";
  EXPECT_FALSE(report.ErrorShown);
}

TEST_F(CtlServeRounds, AnotherTypeAtTheAddressReplacesItsConfigs) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  app::ServeOptions o = Options();
  o.Instruments = {{Address, {}}};
  app::Gateway gateway(session, o, broker);
  gateway.RunRound();
  EXPECT_EQ(broker.Configs(), 21u);
  // Another instrument at the address: an MV94 of version 0, which has no power factor.
  in.WriteAddress(3);
  in.CommitSettings();
  line.Add({.Type = 'K', .Version = 0, .Address = Address, .LinkProtocol = sim::Protocol::Modbus});
  gateway.RunRound();
  EXPECT_EQ(broker.On("homeassistant/sensor/mv90_north_1_K/config").back(), "") << "its config removed";
  EXPECT_EQ(broker.Configs(), 21u + 1 + 20);
}

// "5 modbus 19200": the address a frame of the program goes to, its framing and baud rate.
std::string Addressed(const platform::SimulatedLine::Write& w) {
  const std::vector<uint8_t>& b = w.Bytes;
  const bool ft12 = b[0] == 0x10 || b[0] == 0x68;
  const int address = b[0] == 0x10 ? b.at(2) : b[0] == 0x68 ? b.at(5) : b[0];
  return std::to_string(address) + (ft12 ? " ft12 " : " modbus ") + std::to_string(w.Settings.Baud);
}

TEST_F(CtlServeRounds, ASiteIsPolledInTheFilesOrderEachInstrumentAtItsOwnProtocolAndBaudRate) {
  const testing_support::ScratchDirectory scratch;
  line.Add({.Type = 'A', .Version = 2, .Address = 5, .LinkProtocol = sim::Protocol::Modbus, .Baud = 19200});
  line.Add({.Type = 'K', .Version = 1, .Address = 1, .LinkProtocol = sim::Protocol::Ft12, .Baud = 9600});
  line.Add({.Type = 'B', .Version = 1, .Address = 7, .LinkProtocol = sim::Protocol::Ft12, .Baud = 19200});
  // The MV92 at 7 answers at 19200 only; the file has it at 9600.
  WriteSite("site.json",
            {SiteEntry('A', Modbus, 5, 19200), SiteEntry('K', Ft12, 1, 9600), SiteEntry('B', Ft12, 7, 9600)});
  const app::ServeOptions o =
      app::ParseServeOptions({"--mqtt", "b", "--site", "site.json", "--line", "north"}, "COM2", 0);
  app::Gateway gateway(session, o, broker);
  gateway.RunRound();
  gateway.RunRound();
  EXPECT_EQ(broker.On("mv90/north/5/availability"), std::vector<std::string>{"online"});
  EXPECT_EQ(broker.On("mv90/north/1/availability"), std::vector<std::string>{"online"});
  EXPECT_EQ(broker.On("mv90/north/7/availability"), std::vector<std::string>{"offline"});
  ASSERT_EQ(broker.On("mv90/north/5/state").size(), 2u);
  ASSERT_EQ(broker.On("mv90/north/1/state").size(), 2u);
  EXPECT_NE(broker.On("mv90/north/5/state")[0].find(R"("address":5,"type":"A")"), std::string::npos);
  EXPECT_NE(broker.On("mv90/north/1/state")[0].find(R"("address":1,"type":"K")"), std::string::npos);
  EXPECT_EQ(broker.Configs(), 4u + 21u);
  // Every frame went to its instrument at the file's setting, one instrument after the other.
  std::vector<std::string> runs;
  for (const auto& w : com2.Writes())
    if (runs.empty() || runs.back() != Addressed(w)) runs.push_back(Addressed(w));
  EXPECT_EQ(runs, (std::vector<std::string>{"5 modbus 19200", "1 ft12 9600", "7 ft12 9600", "5 modbus 19200",
                                            "1 ft12 9600", "7 ft12 9600"}));
}

}  // namespace
