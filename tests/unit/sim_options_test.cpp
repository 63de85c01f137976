// The command line of mv90sim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Options.h"

namespace {

// On a refused command line the failure shows the parser's error and default options are returned,
// so the caller carries on. ASSERT_TRUE would not compile here, because it needs a function
// returning void.
sim::SimOptions Parse(const std::vector<std::string>& args) {
  const sim::ParsedOptions parsed = sim::ParseOptions(args);
  EXPECT_TRUE(parsed.Options) << parsed.Error;
  return parsed.Options.value_or(sim::SimOptions{});
}

TEST(SimOptions, WithoutOptionsOneLineHoldsAnMv94) {
  const sim::SimOptions o = Parse({});
  ASSERT_EQ(o.Lines.size(), 1u);
  ASSERT_EQ(o.Lines[0].Devices.size(), 1u);
  const sim::InstrumentConfig& d = o.Lines[0].Devices[0];
  EXPECT_EQ(d.Type, 'K');
  EXPECT_EQ(d.Version, 1);
  EXPECT_EQ(d.Address, 1);
  EXPECT_EQ(d.LinkProtocol, sim::Protocol::Ft12);
  EXPECT_EQ(d.Baud, 19200);
  EXPECT_FALSE(o.Help);
}

TEST(SimOptions, PortsGroupTheDevicesAndFaultsThatFollow) {
  const sim::SimOptions o = Parse({"--device", "a:3:7:Modbus:9600", "--fault", "7:late=40", "--fault=cut", "--port",
                                   "--device=B:0:0", "--device", "C:2:12:FT1.2", "--fault", "12:stray=00,55", "--fault",
                                   "12:exception", "--echo", "--turnaround-us", "1500", "--verbose"});
  ASSERT_EQ(o.Lines.size(), 2u);
  const sim::LineOptions& first = o.Lines[0];
  ASSERT_EQ(first.Devices.size(), 1u);
  EXPECT_EQ(first.Devices[0].Type, 'a');
  EXPECT_EQ(first.Devices[0].Version, 3);
  EXPECT_EQ(first.Devices[0].Address, 7);
  EXPECT_EQ(first.Devices[0].LinkProtocol, sim::Protocol::Modbus);
  EXPECT_EQ(first.Devices[0].Baud, 9600);
  EXPECT_EQ(first.LineFaults.CutPauseUs, 200000);
  ASSERT_EQ(first.DeviceFaults.size(), 1u);
  EXPECT_EQ(first.DeviceFaults[0].first, 7);
  EXPECT_EQ(first.DeviceFaults[0].second.LateUs, 40000);

  const sim::LineOptions& second = o.Lines[1];
  ASSERT_EQ(second.Devices.size(), 2u);
  EXPECT_EQ(second.Devices[1].LinkProtocol, sim::Protocol::Ft12);
  ASSERT_EQ(second.DeviceFaults.size(), 1u);
  EXPECT_EQ(second.DeviceFaults[0].second.StrayBytes, (std::vector<uint8_t>{0x00, 0x55}));
  EXPECT_EQ(second.DeviceFaults[0].second.ExceptionCode, 2);
  EXPECT_FALSE(second.LineFaults.CutPauseUs);
  EXPECT_FALSE(first.Echo);
  EXPECT_TRUE(second.Echo) << "--echo belongs to the line it follows";
  EXPECT_EQ(o.TurnaroundUs, 1500);
  EXPECT_TRUE(o.Verbose);
}

TEST(SimOptions, FaultOfTheDefaultDevice) {
  // No device is given, so address 1 is that of the default device. Its two faults merge into one
  // entry, while the readonly without an address goes to the line.
  const sim::SimOptions o = Parse({"--fault", "1:badsum", "--fault", "1:readonly", "--fault", "readonly"});
  ASSERT_EQ(o.Lines[0].DeviceFaults.size(), 1u);
  EXPECT_TRUE(o.Lines[0].DeviceFaults[0].second.BadChecksum);
  EXPECT_TRUE(o.Lines[0].DeviceFaults[0].second.ReadOnly);
  EXPECT_TRUE(o.Lines[0].LineFaults.ReadOnly);
}

TEST(SimOptions, PortsCountCopiesTheLineWithSeedsOfTheirOwn) {
  // --ports stands before the device, the fault and the seed that the copies must carry, so its
  // place among the arguments must not matter.
  const sim::SimOptions o = Parse({"--ports", "3", "--device", "T:1:4", "--fault", "noanswer", "--seed", "10"});
  ASSERT_EQ(o.Lines.size(), 3u);
  for (const sim::LineOptions& line : o.Lines) {
    ASSERT_EQ(line.Devices.size(), 1u);
    EXPECT_EQ(line.Devices[0].Type, 'T');
    EXPECT_TRUE(line.LineFaults.NoAnswer);
  }
  // The seed grows by the index of the line: the first keeps 10, the third gets 10 + 2 = 12.
  EXPECT_EQ(o.Lines[0].Devices[0].Seed, 10u);
  EXPECT_EQ(o.Lines[2].Devices[0].Seed, 12u);
}

TEST(SimOptions, RefusesWhatItCannotServeAndSaysWhy) {
  // Type letters are case sensitive: C is accepted in an earlier test, c is refused here. A
  // fault's address is looked up on its own port, so a device 3 before --port does not satisfy a
  // fault after it.
  const struct {
    std::vector<std::string> Args;
    const char* Error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--device"}, "--device needs a value"},
      {{"--device", "K:1"}, "TYPE:VERSION:ADDRESS"},
      {{"--device", "c:1:1"}, "unknown device type 'c'"},
      {{"--device", "K:1:256"}, "the address must be a number from 0 to 255, not '256'"},
      {{"--device", "K:1:1:rtu"}, "unknown protocol 'rtu'"},
      {{"--device", "K:1:1:ft12:14400"}, "unsupported baud rate 14400"},
      {{"--fault", "3:noanswer"}, "--fault names address 3, where its port has no device"},
      {{"--device", "A:1:3", "--port", "--fault", "3:late"}, "address 3"},
      {{"--fault", "noanswer=1"}, "takes no value"},
      {{"--fault", "stray=5"}, "hexadecimal bytes"},
      {{"--fault", "slow"}, "unknown fault 'slow'"},
      {{"--port", "--port", "--ports", "2"}, "--ports cannot be combined"},
      {{"--ports", "0"}, "--ports must be a number from 1 to 16"},
  };
  for (const auto& c : cases) {
    const sim::ParsedOptions parsed = sim::ParseOptions(c.Args);
    EXPECT_FALSE(parsed.Options) << c.Error;
    // The expected text need only occur somewhere in the message, so the wording around it is free
    // to change.
    EXPECT_NE(parsed.Error.find(c.Error), std::string::npos) << parsed.Error;
  }
}

TEST(SimOptions, HelpExplainsEveryOption) {
  EXPECT_TRUE(Parse({"--help"}).Help);
  const std::string usage = sim::UsageText();
  for (const char* option :
       {"--device", "--fault", "--echo", "--port", "--ports", "--turnaround-us", "--seed", "--drift", "--verbose",
        "--help", "noanswer", "badsum", "cut", "late", "stray", "exception"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
