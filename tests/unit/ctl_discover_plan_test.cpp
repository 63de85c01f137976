// What mv90ctl discover reads from its options, the order it tries the line settings in, and
// the time of a sweep with no answer as the exchange engine's own timing gives it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/ctl/Commands.h"
#include "app/ctl/discover/DiscoverPlan.h"

namespace {

using app::LineSetting;
using app::Protocol;
using Addresses = std::vector<uint8_t>;

// The option parsers, the ordering of settings and the time formulas are called directly, with no
// port, form or clock. Parsed rate and protocol lists feed OrderSettings, whose result
// SilentSweepMs multiplies out over the addresses; DurationText then turns milliseconds into the
// words the user reads. The test of the full sweep runs that chain from option text to help text,
// while the others check one link each against a table.
constexpr Protocol Ft12 = Protocol::Ft12;
constexpr Protocol Modbus = Protocol::Modbus;

TEST(CtlDiscoverPlan, AddressListsTakeRangesAndSingleAddressesInAnyOrderEachOnce) {
  const struct {
    const char* Text;
    Addresses Expected;
  } cases[] = {
      {"0", {0}},
      {"255", {255}},
      {"0-3,17", {0, 1, 2, 3, 17}},
      {"17,2-4,3", {2, 3, 4, 17}},
      {"9-9", {9}},
      {"254-255,0", {0, 254, 255}},
      {"007", {7}},
  };
  // Whole vectors are compared, so ascending order and the dropping of repeats are both checked:
  // "17,2-4,3" must give 2, 3, 4, 17.
  for (const auto& c : cases) EXPECT_EQ(app::ParseAddressList(c.Text), c.Expected) << c.Text;
  // A range includes both ends. At 255 an eight-bit loop counter would wrap to 0 and never finish,
  // so the widest range has its own check.
  EXPECT_EQ(app::ParseAddressList("0-255").size(), 256u);
}

TEST(CtlDiscoverPlan, WrongListsAreRefusedNamingTheOption) {
  for (const char* text : {"", "256", "1,,2", "10-5", "-5", "5-", "1-2-3", "0x10", " 5", "1000"}) {
    try {
      app::ParseAddressList(text);
      // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const std::invalid_argument& e) {
      // A search with rfind from position 0 matches only at the start, so the option's name must
      // open the message; the rest of the wording is free.
      EXPECT_EQ(std::string(e.what()).rfind("--addresses: ", 0), 0u) << e.what();
    }
  }
  for (const char* text : {"", "1234", "9600,", "19200 ", "0"})
    EXPECT_THROW(app::ParseBaudList(text), std::invalid_argument) << text;
  for (const char* text : {"", "FT12", "ft1.2", "modbus,rtu"})
    EXPECT_THROW(app::ParseProtocolList(text), std::invalid_argument) << text;
}

TEST(CtlDiscoverPlan, BaudAndProtocolListsKeepEachOnce) {
  // Rates sort as numbers: as text, 115200 would come before 1200.
  EXPECT_EQ(app::ParseBaudList("115200,1200,9600,1200"), (std::vector<int>{1200, 9600, 115200}));
  EXPECT_EQ(app::ParseProtocolList("modbus,ft12,modbus"), (std::vector<Protocol>{Ft12, Modbus}));
  EXPECT_EQ(app::ParseProtocolList("modbus"), (std::vector<Protocol>{Modbus}));
}

TEST(CtlDiscoverPlan, LikelySettingsComeFirstEachOnce) {
  const std::vector<int> all{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  const std::vector<Protocol> both{Ft12, Modbus};
  const struct {
    const char* Name;
    std::vector<int> Bauds;
    std::vector<Protocol> Protocols;
    LineSetting Selected;
    std::vector<LineSetting> Expected;
  } cases[] = {
      {"the window's start values",
       all,
       both,
       {Ft12, 19200},
       {{Ft12, 19200},
        {Modbus, 19200},
        {Ft12, 9600},
        {Modbus, 9600},
        {Ft12, 1200},
        {Modbus, 1200},
        {Ft12, 2400},
        {Modbus, 2400},
        {Ft12, 4800},
        {Modbus, 4800},
        {Ft12, 38400},
        {Modbus, 38400},
        {Ft12, 57600},
        {Modbus, 57600},
        {Ft12, 115200},
        {Modbus, 115200}}},
      {"Modbus selected at 4800",
       {1200, 4800, 9600, 19200},
       both,
       {Modbus, 4800},
       {{Modbus, 4800},
        {Ft12, 4800},
        {Modbus, 19200},
        {Ft12, 19200},
        {Modbus, 9600},
        {Ft12, 9600},
        {Modbus, 1200},
        {Ft12, 1200}}},
      {"the selection outside the lists", {2400, 9600}, {Modbus}, {Ft12, 57600}, {{Modbus, 9600}, {Modbus, 2400}}},
  };
  // The selected rate goes first, then 19200 and 9600, then the rest ascending, with the selected
  // protocol leading at each rate. A selection outside the lists adds nothing: 57600 is not tried,
  // and 9600 still precedes 2400.
  for (const auto& c : cases) EXPECT_EQ(app::OrderSettings(c.Bauds, c.Protocols, c.Selected), c.Expected) << c.Name;
}

// The pause of the identification frame (14 bytes over FT1.2, 8 over Modbus, sixteen bit
// times a byte, halves to even) and one reply-timer period.
TEST(CtlDiscoverPlan, AnExchangeWithNoAnswerLastsTheFramesPauseAndOneTimerPeriod) {
  const struct {
    int Baud;
    int Ft12Ms;
    int ModbusMs;
  } cases[] = {
      {1200, 187 + 68, 107 + 68}, {2400, 93 + 36, 53 + 36}, {4800, 47 + 21, 27 + 21}, {9600, 23 + 13, 13 + 13},
      {19200, 12 + 9, 7 + 9},     {38400, 6 + 7, 3 + 7},    {57600, 4 + 6, 2 + 6},    {115200, 2 + 6, 1 + 6},
  };
  // At 1200 the FT1.2 frame takes 14 × 16 / 1200 s = 186.67 ms, rounded to 187; the 68 ms timer
  // period is the same for both protocols.
  for (const auto& c : cases) {
    EXPECT_EQ(app::SilentExchangeMs({Ft12, c.Baud}), c.Ft12Ms) << c.Baud;
    EXPECT_EQ(app::SilentExchangeMs({Modbus, c.Baud}), c.ModbusMs) << c.Baud;
  }
}

TEST(CtlDiscoverPlan, TheFullSweepsBoundIsTheOneTheHelpStates) {
  const auto all = app::OrderSettings(app::ParseBaudList("1200,2400,4800,9600,19200,38400,57600,115200"),
                                      {Ft12, Modbus}, {Ft12, 19200});
  // 256 × (540 ms over FT1.2 + 379 ms over Modbus at the eight rates)
  EXPECT_EQ(app::SilentSweepMs(all, 256), 235264);
  EXPECT_EQ(app::DurationText(235264), "3 min 55.3 s");
  // The help holds this duration as text, so a change to the timing or the rates must be carried
  // into it.
  EXPECT_NE(app::CtlUsage().find("3 min 55.3 s when nothing answers"), std::string::npos);
}

TEST(CtlDiscoverPlan, DurationsAreTenthsOfASecondWithMinutesFromOneMinute) {
  const struct {
    int64_t Ms;
    const char* Text;
  } cases[] = {{0, "0.0 s"},      {49, "0.0 s"},          {50, "0.1 s"},           {8449, "8.4 s"},
               {59949, "59.9 s"}, {59950, "1 min 0.0 s"}, {600000, "10 min 0.0 s"}};
  // Rounding to tenths comes before the choice of form: 59950 ms becomes 60.0 s and is therefore
  // shown as 1 min 0.0 s, never as 60.0 s.
  for (const auto& c : cases) EXPECT_EQ(app::DurationText(c.Ms), c.Text) << c.Ms;
}

}  // namespace
