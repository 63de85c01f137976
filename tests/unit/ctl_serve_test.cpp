// mv90ctl serve without a broker: its options (nothing that reaches a topic may add a level
// or a wildcard), the password file, the discovery configs, and its rounds on the simulated
// line and the virtual clock: what is published, availability after two rounds without a
// valid reply, discovery once per instrument, a dead instrument's message box said once.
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
  EXPECT_EQ(o.Addresses, std::vector<uint8_t>{7});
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
  EXPECT_EQ(more.Addresses, (std::vector<uint8_t>{1, 2, 3}));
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
    o.Addresses = {Address, 9};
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
  o.Addresses = {Address};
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

}  // namespace
