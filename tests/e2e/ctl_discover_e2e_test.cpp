// mv90ctl discover against mv90sim over a real pseudo-terminal, on the real clock: a line of
// instruments at several addresses, protocols and baud rates, found in one run.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "CtlRun.h"

namespace {

using e2e::AfterTime;
using e2e::Background;
using e2e::Ctl;
using e2e::CtlArgv;
using e2e::CtlEnvironment;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;
using e2e::TraceLines;

// MV94 at 1 and MV93 at 1 too, but at 1200 baud; an MV95 whose replies fail their CRC; one
// instrument at each of the other settings.
const std::vector<std::string> kLine{"--device", "K:1:1:ft12:19200",
                                     "--device", "b:3:2:modbus:9600",
                                     "--device", "C:0:1:ft12:1200",
                                     "--device", "A:2:200:ft12:115200",
                                     "--device", "T:5:3:modbus:115200",
                                     "--device", "P:1:4:modbus:19200",
                                     "--fault",  "4:badsum"};
// The list mixes a range and a single address, and 4 is in it so that the sweep meets the
// instrument with the broken checksums. The baud rates are deliberately not in the order the
// results come in: the test below expects 19200, 9600, 1200 and 115200, so the order of the output
// does not follow the order of the option.
const std::vector<std::string> kNarrowed{"--addresses", "1-4,200", "--bauds", "115200,1200,9600,19200"};

// The port goes before the command and the options of the sweep after it: with {"--bauds",
// "19200"} the result is --port, the port, discover, --bauds, 19200. Options are taken by value,
// so the shared constants stay as they are.
std::vector<std::string> Discover(const std::string& port, std::vector<std::string> options) {
  std::vector<std::string> args{"--port", port, "discover"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// Two instruments share address 1 and differ in baud rate, so an address alone does not identify a
// result. The whole output is compared, which also fails the test if the instrument at address 4
// gets a line.
TEST(CtlDiscoverEndToEnd, FindsEveryInstrumentAtItsSettingInTextAndJson) {
  SimProcess sim(kLine);
  const std::string port = sim.Ports()[0];
  TempDir dir;
  const RunResult text = Ctl(dir, Discover(port, kNarrowed), port);
  ASSERT_EQ(text.ExitCode, 0) << text.Err;
  EXPECT_EQ(text.Out,
            "1\tft12\t19200\tK\t1\tВатт-варметр MV94, версия 1\n"
            "2\tmodbus\t9600\tb\t3\tВольтметр MV92-3, версия 3\n"
            "1\tft12\t1200\tC\t0\tЧастотомер MV93, версия 0\n"
            "200\tft12\t115200\tA\t2\tАмперметр MV91, версия 2\n"
            "3\tmodbus\t115200\tT\t5\tВарметр MV96, версия 5\n");
  EXPECT_EQ(text.Err, "") << "no progress where standard error is not a terminal";
  // Read before the JSON run, which works in the same directory, so these lines belong to the text
  // run.
  const std::vector<std::string> trace = TraceLines(dir.Read("io_debug.txt"));
  ASSERT_GE(trace.size(), 2u);
  // The length byte 08 counts the bytes from 43 to 00. Their sum is 18B hex, of which the low byte
  // 8B is the checksum before the closing 16.
  EXPECT_EQ(AfterTime(trace[0]), "--> 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 ") << "the program's own request";

  std::vector<std::string> json = kNarrowed;
  json.push_back("--json");
  const RunResult r = Ctl(dir, Discover(port, json), port);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(
      r.Out,
      R"([{"address":1,"protocol":"ft12","baud":19200,"type":"K","version":1,"model":"Ватт-варметр MV94, версия 1"},)"
      R"({"address":2,"protocol":"modbus","baud":9600,"type":"b","version":3,"model":"Вольтметр MV92-3, версия 3"},)"
      R"({"address":1,"protocol":"ft12","baud":1200,"type":"C","version":0,"model":"Частотомер MV93, версия 0"},)"
      R"({"address":200,"protocol":"ft12","baud":115200,"type":"A","version":2,"model":"Амперметр MV91, версия 2"},)"
      R"({"address":3,"protocol":"modbus","baud":115200,"type":"T","version":5,"model":"Варметр MV96, версия 5"}])"
      "\n");
}

// Finding nothing is exit code 1, and a refused argument is 2, so a script can tell them apart.
// Text output is then empty, while JSON still gives an empty array that a parser accepts.
TEST(CtlDiscoverEndToEnd, NothingAtTheSettingsTriedExitsWithOne) {
  SimProcess sim(kLine);
  const std::string port = sim.Ports()[0];
  TempDir dir;
  const RunResult text = Ctl(dir, Discover(port, {"--addresses", "5-9", "--bauds", "19200"}), port);
  EXPECT_EQ(text.ExitCode, 1);
  EXPECT_EQ(text.Out, "");
  // Address 1 has two instruments on this line, but both speak FT1.2, so a sweep limited to Modbus
  // finds neither.
  const RunResult json = Ctl(dir, Discover(port, {"--addresses", "1", "--protocols", "modbus", "--json"}), port);
  EXPECT_EQ(json.ExitCode, 1);
  EXPECT_EQ(json.Out, "[]\n");
  const RunResult usage = Ctl(dir, Discover(port, {"--addresses", "1-300"}), port);
  EXPECT_EQ(usage.ExitCode, 2);
  EXPECT_NE(usage.Err.find("--addresses: '1-300'"), std::string::npos) << usage.Err;
}

// A full sweep ended early, as the other commands end: what was found so far is printed.
TEST(CtlDiscoverEndToEnd, TimeOutAndSignalEndTheSweepWithWhatWasFound) {
  // The start of the first JSON object, cut before the model name. It ends in a comma, so version
  // 1 cannot match a longer number.
  const std::string mv94 = R"({"address":1,"protocol":"ft12","baud":19200,"type":"K","version":1,)";
  {
    SimProcess sim(kLine);
    TempDir dir;
    // Without narrowing, the sweep has far more settings to try than two seconds allow. Comparing
    // rfind at position 0 with 0 tests that the output starts with this instrument.
    const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--timeout", "2", "discover"}, "");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out.rfind("1\tft12\t19200\tK\t1\t", 0), 0u) << r.Out;
    EXPECT_NE(r.Err.find("mv90ctl: discover: timed out after 2 s"), std::string::npos) << r.Err;
  }
  SimProcess sim(kLine);
  TempDir dir;
  Background ctl(CtlArgv({"--port", sim.Ports()[0], "discover", "--json"}), dir.Path(), CtlEnvironment(""));
  // Long enough for the first instrument to be found, yet short of the full sweep. A signal sent
  // earlier could leave nothing to print.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ctl.Signal(SIGTERM);
  const RunResult r = ctl.Wait();
  EXPECT_EQ(r.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(r.Out.rfind("[" + mv94, 0), 0u) << r.Out;
  // The array must be closed even after the signal, so that the partial result is still valid
  // JSON.
  EXPECT_EQ(r.Out.substr(r.Out.size() - 3), "}]\n") << r.Out;
  EXPECT_NE(r.Err.find("mv90ctl: discover: ended by signal 15"), std::string::npos) << r.Err;
}

}  // namespace
