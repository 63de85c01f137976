// Configuration and site files: what the writer prints, and every fault the reader must
// refuse, by file and key, before anything is sent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "config/ConfigFile.h"
#include "config/SiteFile.h"

namespace {

using catalog::Box;

config::Configuration WattVarmeter() {
  config::Configuration c;
  c.Type = 'K';
  c.Version = 1;
  c.Model = "Ватт-варметр MV94, версия 1";
  c.Protocol = 0;
  c.Address = 7;
  c.Baud = 19200;
  c.Settings = {{Box::Kt, 100},     {Box::Kn, 0.1f}, {Box::Min1, -1234.5f},
                {Box::Max1, 1e10f}, {Box::Min2, 0},  {Box::Max2, 123.4567f}};
  c.UserText = "Щит 3 \"ввод\"";
  return c;
}

const char* const WattVarmeterJson = R"({
  "format": "mv90cfg-config/1",
  "type": "K",
  "version": 1,
  "model": "Ватт-варметр MV94, версия 1",
  "protocol": "ft12",
  "address": 7,
  "baud": 19200,
  "kt": 100,
  "kn": 0.1,
  "min1": -1234.5,
  "max1": 1e+10,
  "min2": 0,
  "max2": 123.4567,
  "user_text": "Щит 3 \"ввод\""
})";

config::Configuration Parse(const std::string& text) {
  return config::ConfigurationFrom(config::JsonOfFile(text, "mv94.json"), "mv94.json", "");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

void ExpectSame(const config::Configuration& a, const config::Configuration& b) {
  EXPECT_EQ(a.Type, b.Type);
  EXPECT_EQ(a.Version, b.Version);
  EXPECT_EQ(a.Model, b.Model);
  EXPECT_EQ(a.Protocol, b.Protocol);
  EXPECT_EQ(a.Address, b.Address);
  EXPECT_EQ(a.Baud, b.Baud);
  EXPECT_EQ(a.Settings, b.Settings);
  EXPECT_EQ(a.UserText, b.UserText);
}

TEST(ConfigFile, WritesEachSingleAsItsShortestDecimalAndReadsItBackBitForBit) {
  EXPECT_EQ(config::ConfigurationJson(WattVarmeter()), WattVarmeterJson);
  ExpectSame(Parse(WattVarmeterJson), WattVarmeter());
  // Every single reads back as itself, also those whose shortest text is long.
  for (const float v : {1.17549435e-38f, 3.40282347e38f, 0.3f, 16777217.0f, -7.0e-3f}) {
    config::Configuration c = WattVarmeter();
    c.Settings[0].Value = v;
    EXPECT_EQ(Parse(config::ConfigurationJson(c)).Settings[0].Value, v) << config::ShortestSingle(v);
  }
}

TEST(ConfigFile, TakesAnotherVersionAndTheTypesOwnKeysOnly) {
  config::Configuration c = Parse(Replaced(WattVarmeterJson, "\"version\": 1", "\"version\": 4"));
  EXPECT_EQ(c.Version, 4);
  const std::string ammeter = R"({"format": "mv90cfg-config/1", "type": "A", "version": 2, "model": "",
    "protocol": "modbus", "address": 255, "baud": 1200, "kt": 5, "min1": 0.5, "max1": 5.5, "user_text": ""})";
  c = Parse(ammeter);
  EXPECT_EQ(c.Protocol, 1);
  EXPECT_EQ(c.Settings, (std::vector<config::SettingValue>{{Box::Kt, 5}, {Box::Min1, 0.5f}, {Box::Max1, 5.5f}}));
}

TEST(ConfigFile, RefusesEachFaultNamingTheFileAndTheKey) {
  const struct {
    std::string From, To, Message;
  } cases[] = {
      {"\"kt\": 100,", "\"kt\": 100", "mv94.json:10:3: not JSON: expected ',' or '}'"},
      {"\"user_text\": \"Щит 3 \\\"ввод\\\"\"\n}", "\"user_text\": \"Щит",
       "not JSON: a string that does not end (the text ends early)"},
      {"mv90cfg-config/1", "mv90cfg-config/2",
       "mv94.json: format: \"mv90cfg-config/2\" is not a format this program reads"},
      {"  \"model\": \"Ватт-варметр MV94, версия 1\",\n", "", "mv94.json: model: missing"},
      {"\"kn\": 0.1", "\"kn\": 0.1, \"kx\": 1", "mv94.json: kx: unknown key"},
      {"\"type\": \"K\"", "\"type\": \"c\"", "mv94.json: type: \"c\" is not a type code of the catalogue"},
      {"\"address\": 7", "\"address\": \"7\"", "mv94.json: address: must be a whole number"},
      {"\"address\": 7", "\"address\": 7.5", "mv94.json: address: must be a whole number, not 7.5"},
      {"\"address\": 7", "\"address\": 256", "mv94.json: address: 256 is outside 0-255"},
      {"\"address\": 7", "\"address\": -1", "mv94.json: address: -1 is outside 0-255"},
      {"\"baud\": 19200", "\"baud\": 14400", "mv94.json: baud: 14400 is not one of 1200 2400"},
      {"\"protocol\": \"ft12\"", "\"protocol\": \"FT1.2\"", "mv94.json: protocol: must be \"ft12\" or \"modbus\""},
      {"\"kt\": 100", "\"kt\": 3.5e38", "mv94.json: kt: 3.5e38 does not fit a single"},
      {"\"kt\": 100", "\"kt\": 1e-50", "mv94.json: kt: 1e-50 does not fit a single"},
      {"\"kt\": 100", "\"kt\": NaN", "not a finite number"},
      {"\"kt\": 100", "\"kt\": -Infinity", "not a finite number"},
      {"\"kt\": 100", "\"kt\": \"100\"", "mv94.json: kt: must be a number"},
      {"\"kt\": 100", "\"kt\": 100, \"kt\": 2", "the key \"kt\" twice"},
      {"Щит 3 \\\"ввод\\\"", "123456789012345678901234567890123",
       "mv94.json: user_text: 33 characters, more than the 32"},
      {"Щит 3", "Щит €", "mv94.json: user_text: the character \"€\" at position 5 is not in code page 866"},
      {"Щит 3", "Щит\\t3", "mv94.json: user_text: a control character at position 4"},
  };
  for (const auto& c : cases) {
    try {
      Parse(Replaced(WattVarmeterJson, c.From, c.To));
      ADD_FAILURE() << "taken: " << c.To;
    } catch (const config::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

TEST(ConfigFile, ThirtyTwoCharactersOfCodePage866Fit) {
  EXPECT_EQ(config::UserTextFault("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), std::nullopt);
  EXPECT_EQ(config::UserTextOf("Щит 3   "), "Щит 3");
  EXPECT_EQ(config::UserTextOf("                                "), "");
}

class ConfigFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() /
      ("mv90_config_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

TEST_F(ConfigFiles, ReadsAFileWithAByteOrderMarkAndRefusesAnEmptyOrMissingOne) {
  ExpectSame(config::ReadConfigurationFile(Write("bom.json", "\xEF\xBB\xBF" + std::string(WattVarmeterJson))),
             WattVarmeter());
  const std::string empty = Write("empty.json", "");
  EXPECT_THROW(config::ReadConfigurationFile(empty), config::FileError);
  try {
    config::ReadConfigurationFile((dir_ / "none.json").string());
    ADD_FAILURE();
  } catch (const config::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("none.json: cannot be opened for reading"), std::string::npos);
  }
}

TEST_F(ConfigFiles, ASiteReadsBackAndNamesTheInstrumentOfAFault) {
  config::Configuration second = WattVarmeter();
  second.Address = 8;
  const config::Site site{"/dev/pts/3", "2027-01-02T16:20:00+00:00", {WattVarmeter(), second}};
  const std::string path = Write("site.json", config::SiteJson(site) + "\n");
  const config::Site back = config::ReadSiteFile(path);
  EXPECT_EQ(back.Port, site.Port);
  EXPECT_EQ(back.Read, site.Read);
  ASSERT_EQ(back.Instruments.size(), 2u);
  ExpectSame(back.Instruments[1], second);
  EXPECT_EQ(
      config::SiteJson(config::Site{"COM3", "t", {}}),
      "{\n  \"format\": \"mv90cfg-site/1\",\n  \"port\": \"COM3\",\n  \"read\": \"t\",\n  \"instruments\": []\n}");

  std::string text = config::SiteJson(site);
  const std::string bad = Write("bad.json", text.replace(text.rfind("\"kt\": 100"), 9, "\"kt\": 1e40"));
  EXPECT_THROW(
      {
        try {
          config::ReadSiteFile(bad);
        } catch (const config::FileError& e) {
          EXPECT_NE(std::string(e.what()).find("bad.json: instruments[1].kt: 1e40 does not fit a single"),
                    std::string::npos)
              << e.what();
          throw;
        }
      },
      config::FileError);
  second.Address = 7;
  const std::string twice = Write("twice.json", config::SiteJson({"p", "t", {WattVarmeter(), second}}));
  EXPECT_THROW(config::ReadSiteFile(twice), config::FileError);
}

}  // namespace
