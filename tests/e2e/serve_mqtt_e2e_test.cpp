// mv90ctl serve against the mv90sim process and a real mosquitto broker on 127.0.0.1: the
// states carry the simulator's values, each instrument is one Home Assistant device, a
// missing instrument and a dead line are offline, a restarted broker gets everything again,
// the will says offline when the gateway is killed, SIGTERM ends it cleanly, and a site
// file's instruments are each polled at their own protocol and baud rate.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CtlRun.h"

namespace {

using e2e::Background;
using e2e::CtlArgv;
using e2e::CtlEnvironment;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;
using Retained = std::map<std::string, std::string>;  // payload by topic

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

bool Listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(port));
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return connected;
}

// Whether the condition holds within the time, looked at every 200 ms.
bool Within(int seconds, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return condition();
}

// mosquitto on 127.0.0.1 at the port, keeping nothing on disk: a restart forgets every
// retained message.
class Mosquitto {
 public:
  // settings: the lines of mosquitto.conf that follow the listener's.
  Mosquitto(const TempDir& dir, int port, const std::string& settings = "allow_anonymous true\n")
      : dir_(dir), port_(port), settings_(settings) {
    Start();
  }
  void Start() {
    const std::string conf = dir_.Path() + "/mosquitto.conf";
    std::ofstream(conf) << "listener " << port_ << " 127.0.0.1\npersistence false\n" << settings_;
    broker_ = std::make_unique<Background>(std::vector<std::string>{MOSQUITTO_PATH, "-c", conf}, dir_.Path());
    if (!Within(10, [this] { return Listening(port_); })) ADD_FAILURE() << "mosquitto does not listen on " << port_;
  }
  void Stop() {
    broker_->Signal(SIGTERM);
    broker_->Wait();
    broker_.reset();
  }

 private:
  const TempDir& dir_;
  int port_;
  std::string settings_;
  std::unique_ptr<Background> broker_;
};

// The retained messages under the filter, as a new subscriber gets them (with the user and
// password given).
Retained RetainedAt(int port, const std::string& filter, const std::vector<std::string>& login = {}) {
  std::vector<std::string> argv{MOSQUITTO_SUB_PATH, "-h", "127.0.0.1", "-p", std::to_string(port), "-t", filter, "-v",
                                "--retained-only",  "-W", "2"};
  argv.insert(argv.end(), login.begin(), login.end());
  const RunResult r = e2e::Run(argv, "/");
  Retained retained;
  for (size_t at = 0, end; (end = r.Out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = r.Out.substr(at, end - at);
    const size_t space = line.find(' ');
    retained[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return retained;
}

std::string Value(const Retained& retained, const std::string& topic) {
  const auto it = retained.find(topic);
  return it == retained.end() ? "(none)" : it->second;
}

std::string Number(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Quantity(const std::string& symbol, float value, const std::string& unit) {
  return "\"" + symbol + "\":{\"quantity\":\"" + symbol + "\",\"value\":" + Number(value) + ",\"unit\":\"" + unit +
         "\"}";
}

int Count(const Retained& retained, const std::string& prefix) {
  int n = 0;
  for (const auto& [topic, payload] : retained) n += topic.rfind(prefix, 0) == 0 && !payload.empty();
  return n;
}

// Every payload of the topics that end so is one JSON object python reads.
void ExpectJson(const Retained& retained, const std::string& suffix) {
  TempDir dir;
  std::ofstream out(dir.Path() + "/payloads");
  for (const auto& [topic, payload] : retained)
    if (topic.ends_with(suffix)) out << payload << "\n";
  out.close();
  const char* script =
      "import json,sys\nfor l in open(sys.argv[1], encoding='utf-8'): assert isinstance(json.loads(l), dict)";
  const RunResult r = e2e::Run({"/usr/bin/env", "python3", "-c", script, dir.Path() + "/payloads"}, dir.Path());
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
}

// Started as root, mosquitto reads its files as the user mosquitto.
void ReadableByTheBroker(const TempDir& dir, const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const std::string& file : files)
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

class ServeMqtt : public ::testing::Test {
 protected:
  // Drift 0: the values stay at the simulator's nominal ones.
  SimProcess sim{{"--device", "K:1:1", "--device", "A:2:5", "--device", "b:1:7", "--drift", "0"}};
  TempDir dir;
  int port = FreePort();
  Mosquitto broker{dir, port};

  std::unique_ptr<Background> Serve(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{
        "--port",      sim.Ports()[0], "serve",  "--mqtt", "127.0.0.1:" + std::to_string(port),
        "--addresses", "1,5,7,9",      "--line", "north"};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<Background>(CtlArgv(args), dir.Path(), CtlEnvironment(""));
  }
  Retained All() { return RetainedAt(port, "#"); }
  bool Has(const std::string& topic, const std::string& payload) { return Value(All(), topic) == payload; }
};

TEST_F(ServeMqtt, PublishesTheLineAndIsWholeAgainAfterTheBrokerRestartsAndItsWillSaysOffline) {
  const auto serve = Serve();
  ASSERT_TRUE(Within(40, [&] { return Has("mv90/north/9/availability", "offline"); })) << "no instrument at 9";
  Retained r = All();
  EXPECT_EQ(Value(r, "mv90/north/availability"), "online");
  for (const char* address : {"1", "5", "7"})
    EXPECT_EQ(Value(r, std::string("mv90/north/") + address + "/availability"), "online") << address;
  EXPECT_EQ(r.count("mv90/north/9/state"), 0u) << "nothing is published that no instrument sent";

  // The simulator's nominal load: 230, 229, 231 V, 5.0, 4.9, 5.1 A at power factor 0.9.
  const std::string mv94 = Value(r, "mv90/north/1/state");
  for (const std::string& q :
       {Quantity("Ua", 230.0f, "V"), Quantity("Ib", 4.9f, "A"), Quantity("Pa", float(230.0 * 5.0 * 0.9), "W"),
        Quantity("K", 0.9f, ""), Quantity("Kt", 1.0f, ""), Quantity("Pmax", 3000.0f, "W"),
        Quantity("Qmin", 50.0f, "var")})
    EXPECT_NE(mv94.find(q), std::string::npos) << q << "\n" << mv94;
  EXPECT_NE(mv94.find(R"("address":1,"type":"K","version":1,"model":"MV94")"), std::string::npos) << mv94;
  EXPECT_NE(mv94.find(R"("status":0,"user_text":")"), std::string::npos) << mv94;
  EXPECT_NE(mv94.find(R"(,"device_clock":")"), std::string::npos) << mv94;
  const std::string mv91 = Value(r, "mv90/north/5/state");
  for (const std::string& q : {Quantity("I", 5.0f, "A"), Quantity("Imin", 0.5f, "A"), Quantity("Imax", 5.5f, "A")})
    EXPECT_NE(mv91.find(q), std::string::npos) << q << "\n" << mv91;
  EXPECT_NE(Value(r, "mv90/north/7/state").find(Quantity("Uc", 231.0f, "V")), std::string::npos);
  ExpectJson(r, "/state");

  // One config a quantity the panel shows: 21 for the MV94 of version 1, 4 for the MV91, 6 for the MV92-3.
  EXPECT_EQ(Count(r, "homeassistant/sensor/mv90_north_1_"), 21);
  EXPECT_EQ(Count(r, "homeassistant/sensor/mv90_north_5_"), 4);
  EXPECT_EQ(Count(r, "homeassistant/sensor/mv90_north_7_"), 6);
  EXPECT_EQ(Count(r, "homeassistant/sensor/mv90_north_9_"), 0);
  ExpectJson(r, "/config");
  const std::string ua = Value(r, "homeassistant/sensor/mv90_north_1_Ua/config");
  for (const char* field :
       {R"("unique_id":"mv90_north_1_Ua")", R"("state_topic":"mv90/north/1/state")",
        R"("value_template":"{{ value_json.Ua.value if value_json.Ua is defined else none }}")",
        R"("unit_of_measurement":"V","device_class":"voltage","state_class":"measurement")",
        R"("availability":[{"topic":"mv90/north/availability"},{"topic":"mv90/north/1/availability"}])",
        R"("device":{"identifiers":["mv90_north_1"],"name":"MV94 north 1","model":"MV94","sw_version":"1")"})
    EXPECT_NE(ua.find(field), std::string::npos) << field << "\n" << ua;
  EXPECT_NE(Value(r, "homeassistant/sensor/mv90_north_1_Q/config").find(R"("device_class":"reactive_power")"),
            std::string::npos);
  EXPECT_NE(Value(r, "homeassistant/sensor/mv90_north_1_K/config").find(R"("device_class":"power_factor")"),
            std::string::npos);

  // A broker restarted empty gets every retained message again once the gateway is back.
  broker.Stop();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  broker.Start();
  EXPECT_TRUE(Within(40,
                     [&] {
                       r = All();
                       return Value(r, "mv90/north/availability") == "online" && r.count("mv90/north/1/state") &&
                              Count(r, "homeassistant/sensor/mv90_north_1_") == 21 &&
                              Value(r, "mv90/north/9/availability") == "offline";
                     }))
      << r.size() << " retained after the restart";

  // The line goes dead: each instrument is offline after two rounds, and the gateway goes on.
  sim.Stop();
  EXPECT_TRUE(Within(30, [&] {
    r = All();
    return Value(r, "mv90/north/1/availability") == "offline" && Value(r, "mv90/north/5/availability") == "offline" &&
           Value(r, "mv90/north/7/availability") == "offline";
  })) << Value(r, "mv90/north/1/availability");
  EXPECT_EQ(Value(r, "mv90/north/availability"), "online") << "the gateway itself still runs";

  // Killed, the gateway leaves its will.
  serve->Signal(SIGKILL);
  EXPECT_TRUE(Within(10, [&] { return Has("mv90/north/availability", "offline"); }));
}

TEST_F(ServeMqtt, SigtermPublishesOfflineAndExitsZeroAndClockSyncCanBeLeftOut) {
  const auto serve = Serve({"--no-clock-sync", "--topic", "site/a"});
  ASSERT_TRUE(Within(40, [&] { return Has("site/a/north/7/availability", "online"); }));
  serve->Signal(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  const RunResult ended = serve->Wait();
  EXPECT_EQ(ended.ExitCode, 0) << ended.Err;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Value(All(), "site/a/north/availability"), "offline");
  // The trace: polls went out, and no clock synchronisation (FT1.2 type 103, 0x67) among them.
  int polls = 0;
  int syncs = 0;
  for (const std::string& line : e2e::TraceLines(dir.Read("io_debug.txt"))) {
    const std::string frame = e2e::AfterTime(line);
    polls += frame.rfind("--> 68 08 08 68", 0) == 0;
    syncs += frame.rfind("--> 68 0F 0F 68", 0) == 0 && frame.substr(22, 2) == "67";
  }
  EXPECT_GT(polls, 20);
  EXPECT_EQ(syncs, 0);
}

// A broker that wants a password: the gateway's from its file gets in, a wrong one is refused,
// and neither password is in what the gateway prints.
TEST(ServeMqttLogin, TheUserAndThePasswordFileLogInAndAWrongPasswordIsRefusedUnsaid) {
  SimProcess sim{{"--device", "A:2:5", "--drift", "0"}};
  TempDir dir;
  const int port = FreePort();
  const std::string passwords = dir.Path() + "/passwords";
  ASSERT_EQ(e2e::Run({MOSQUITTO_PASSWD_PATH, "-b", "-c", passwords, "gateway", "right horse"}, dir.Path()).ExitCode, 0);
  ReadableByTheBroker(dir, {passwords});
  Mosquitto broker{dir, port, "password_file " + passwords + "\n"};
  std::ofstream(dir.Path() + "/right") << "right horse\n";
  std::ofstream(dir.Path() + "/wrong") << "wrong staple\n";
  const auto serve = [&](const std::string& file) {
    return std::make_unique<Background>(
        CtlArgv({"--port", sim.Ports()[0], "--address", "5", "serve", "--mqtt", "127.0.0.1:" + std::to_string(port),
                 "--line", "l" + file, "--username", "gateway", "--password-file", file}),
        dir.Path(), CtlEnvironment(""));
  };
  const std::vector<std::string> login{"-u", "gateway", "-P", "right horse"};
  {
    const auto wrong = serve("wrong");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    wrong->Signal(SIGTERM);
    const RunResult r = wrong->Wait();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Err.find("the broker refused the connection"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("staple"), std::string::npos) << r.Err;
    EXPECT_TRUE(RetainedAt(port, "mv90/lwrong/#", login).empty());
  }
  const auto right = serve("right");
  EXPECT_TRUE(Within(30, [&] { return RetainedAt(port, "mv90/lright/5/availability", login).size() == 1; }));
  right->Signal(SIGTERM);
  const RunResult r = right->Wait();
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err.find("horse"), std::string::npos) << r.Err;
  EXPECT_EQ(Value(RetainedAt(port, "mv90/lright/availability", login), "mv90/lright/availability"), "offline");
}

// A broker on TLS: the gateway checks its certificate against --tls-ca and gets in; against
// another authority's it does not, and keeps trying.
TEST(ServeMqttTls, TheBrokersCertificateIsCheckedAgainstTheAuthorityGiven) {
  SimProcess sim{{"--device", "C:1:3", "--drift", "0"}};
  TempDir dir;
  const int port = FreePort();
  const std::string key = dir.Path() + "/key.pem", certificate = dir.Path() + "/cert.pem",
                    stranger = dir.Path() + "/stranger.pem";
  for (const auto& [out, name] : {std::pair{certificate, "127.0.0.1"}, std::pair{stranger, "stranger"}}) {
    const std::string keyOut = out == certificate ? key : dir.Path() + "/stranger-key.pem";
    ASSERT_EQ(e2e::Run({OPENSSL_PATH, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyOut, "-out", out,
                        "-days", "2", "-subj", std::string("/CN=") + name, "-addext", "subjectAltName=IP:127.0.0.1"},
                       dir.Path())
                  .ExitCode,
              0);
  }
  ReadableByTheBroker(dir, {key, certificate});
  Mosquitto broker{dir, port, "allow_anonymous true\ncertfile " + certificate + "\nkeyfile " + key + "\n"};
  const auto serve = [&](const std::string& authority, const std::string& line) {
    return std::make_unique<Background>(
        CtlArgv({"--port", sim.Ports()[0], "--address", "3", "serve", "--mqtt", "127.0.0.1:" + std::to_string(port),
                 "--line", line, "--tls-ca", authority}),
        dir.Path(), CtlEnvironment(""));
  };
  const auto retained = [&](const std::string& topic) {
    const RunResult r = e2e::Run({MOSQUITTO_SUB_PATH, "-h", "127.0.0.1", "-p", std::to_string(port), "--cafile",
                                  certificate, "-t", topic, "--retained-only", "-W", "2"},
                                 "/");
    return r.Out;
  };
  const auto checked = serve(certificate, "tls");
  EXPECT_TRUE(Within(30, [&] { return retained("mv90/tls/3/availability") == "online\n"; }));
  checked->Signal(SIGTERM);
  EXPECT_EQ(checked->Wait().ExitCode, 0);
  const auto refused = serve(stranger, "stranger");
  std::this_thread::sleep_for(std::chrono::seconds(3));
  refused->Signal(SIGTERM);
  const RunResult r = refused->Wait();
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_NE(r.Err.find("cannot reach the broker 127.0.0.1:" + std::to_string(port)), std::string::npos) << r.Err;
  EXPECT_EQ(retained("mv90/stranger/3/availability"), "");
}

// A site file of an FT1.2 MV94 at 9600 and a Modbus MV91 at 38400 on one line: the round
// switches protocol and baud rate for each, and both are online with the simulator's values.
// A site file with a fault ends serve with exit 2 before anything is sent or published.
TEST(ServeMqttSite, EachInstrumentOfTheSiteFileIsPolledAtItsOwnProtocolAndBaudRate) {
  SimProcess sim{{"--device", "K:1:1:ft12:9600", "--device", "A:2:5:modbus:38400", "--drift", "0"}};
  TempDir dir;
  const int port = FreePort();
  Mosquitto broker{dir, port};
  const auto site = [&](const std::string& name, const std::string& mv91Baud) {
    std::ofstream(dir.Path() + "/" + name)
        << R"({"format": "mv90cfg-site/1", "port": "/dev/ttyUSB0", "read": "2027-01-02T10:00:00+00:00",
  "instruments": [
    {"format": "mv90cfg-config/1", "type": "K", "version": 1, "model": "MV94", "protocol": "ft12",
     "address": 1, "baud": 9600, "kt": 1, "kn": 1, "min1": 100, "max1": 3000, "min2": 50, "max2": 1500,
     "user_text": ""},
    {"format": "mv90cfg-config/1", "type": "A", "version": 2, "model": "MV91", "protocol": "modbus",
     "address": 5, "baud": )"
        << mv91Baud << R"(, "kt": 1, "min1": 0.5, "max1": 5.5, "user_text": ""}]})";
  };
  const auto serve = [&](const std::string& file) {
    return CtlArgv({"--port", sim.Ports()[0], "serve", "--mqtt", "127.0.0.1:" + std::to_string(port), "--site", file,
                    "--line", "site"});
  };
  site("broken.json", "1000");
  const RunResult refused = e2e::Run(serve("broken.json"), dir.Path(), CtlEnvironment(""));
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_NE(refused.Err.find("serve: broken.json: instruments[1].baud: "), std::string::npos) << refused.Err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/io_debug.txt")) << "no trace: nothing was sent";
  EXPECT_TRUE(RetainedAt(port, "#").empty()) << "nothing was published";

  site("site.json", "38400");
  const auto gateway = std::make_unique<Background>(serve("site.json"), dir.Path(), CtlEnvironment(""));
  Retained r;
  ASSERT_TRUE(Within(40,
                     [&] {
                       r = RetainedAt(port, "mv90/site/#");
                       return Value(r, "mv90/site/1/availability") == "online" &&
                              Value(r, "mv90/site/5/availability") == "online";
                     }))
      << Value(r, "mv90/site/1/availability") << " " << Value(r, "mv90/site/5/availability");
  EXPECT_NE(Value(r, "mv90/site/1/state").find(Quantity("Ua", 230.0f, "V")), std::string::npos);
  EXPECT_NE(Value(r, "mv90/site/5/state").find(Quantity("I", 5.0f, "A")), std::string::npos);
  // The trace holds both framings: the MV94's FT1.2 polls and the MV91's Modbus reads.
  int ft12 = 0;
  int modbus = 0;
  for (const std::string& line : e2e::TraceLines(dir.Read("io_debug.txt"))) {
    const std::string frame = e2e::AfterTime(line);
    ft12 += frame.rfind("--> 68 08 08 68", 0) == 0;
    modbus += frame.rfind("--> 05 ", 0) == 0;
  }
  EXPECT_GT(ft12, 0);
  EXPECT_GT(modbus, 0);
  gateway->Signal(SIGTERM);
  EXPECT_EQ(gateway->Wait().ExitCode, 0);
}

}  // namespace
