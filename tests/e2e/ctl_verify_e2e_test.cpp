// Verified writes and the commissioning record, as a field engineer runs them: mv90ctl
// against mv90sim lines of instruments at several addresses, protocols and baud rates,
// one of which acknowledges every write and keeps nothing. Real pseudo-terminals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CtlRun.h"

namespace {

using e2e::AfterTime;
using e2e::Ctl;
using e2e::HasLine;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;
using e2e::TraceLines;

// The number in a --fault is an instrument's address, so "4:readonly" applies to the P at address
// 4 and "5:readonly" to the b at address 5. The other two keep what is written to them.
const std::vector<std::string> kLine = {"--device", "A:2:1:ft12:19200",   "--device", "K:1:3:modbus:9600",
                                        "--device", "P:1:4:ft12:38400",   "--fault",  "4:readonly",
                                        "--device", "b:3:5:modbus:19200", "--fault",  "5:readonly"};

// Args leaves out --port, which the loop puts in front. In the cases below ExitCode is 0 when each
// row ends in yes and 1 when a field was not kept.
struct VerifyCase {
  const char* Name;
  std::vector<std::string> Args;
  int ExitCode;
  std::vector<std::string> Rows;  // field, before, sent, read back, verified
};

TEST(CtlVerify, EachWrittenFieldIsReadBackAtTheNewSettings) {
  // The order matters. The second case moves the instrument at address 3 to address 9 and 57600
  // baud, and the third finds it there and moves it to FT1.2 at address 10. Numbers may use a
  // decimal comma: "-1,5e2" is sent as -150. In the last case the instrument stays at 5, nothing
  // answers at 6, and the read back shows "-".
  const VerifyCase cases[] = {
      {"ratio and setpoint, FT1.2",
       {"--address", "1", "set", "--kt", "150", "--max1", "+123,4567", "--verify"},
       0,
       {"Kt\t1\t150\t150\tyes", "Max1\t5.5\t123.4567\t123.4567\tyes"}},
      {"address and baud rate with a setpoint, Modbus",
       {"--address", "3", "--baud", "9600", "--protocol", "modbus", "set", "--new-address", "9", "--new-baud", "57600",
        "--min2", "-1,5e2", "--verify"},
       0,
       {"address\t3\t9\t9\tyes", "baud\t9600\t57600\t57600\tyes", "Min2\t50\t-150\t-150\tyes"}},
      {"protocol and address, then a ratio in the new protocol",
       {"--address", "9", "--baud", "57600", "--protocol", "modbus", "set", "--new-protocol", "ft12", "--new-address",
        "10", "--kn", "0,1", "--verify"},
       0,
       {"protocol\tMODBUS\tFT1.2\tFT1.2\tyes", "address\t9\t10\t10\tyes", "Kn\t1\t0.1\t0.1\tyes"}},
      {"an instrument that keeps nothing, FT1.2",
       {"--address", "4", "--baud", "38400", "set", "--kt", "200", "--min1", "10", "--verify"},
       1,
       {"Kt\t1\t200\t1\tno", "Min1\t100\t10\t100\tno"}},
      {"an instrument that keeps nothing, its new address, Modbus",
       {"--address", "5", "--protocol", "modbus", "set", "--new-address", "6", "--verify"},
       1,
       {"address\t5\t6\t-\tno"}},
  };
  // The simulator is created outside the loop so that changed settings last from case to case. One
  // made anew for each would have nothing at address 9 for the third.
  SimProcess sim(kLine);
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    std::vector<std::string> args{"--port", sim.Ports()[0]};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunResult r = Ctl(dir, args, "");
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Out << r.Err;
    EXPECT_TRUE(HasLine(r.Out, "field\tbefore\tsent\tread back\tverified")) << r.Out;
    // Each row is looked for by itself, so neither the order of the rows nor other lines of output
    // matter.
    for (const std::string& row : c.Rows) EXPECT_TRUE(HasLine(r.Out, row)) << row << "\n" << r.Out;
  }
}

// Every line of the file parses as one JSON object with the members a record has; prints
// the exit codes and commands of the records, one per line.
const char* const kCheckRecords = R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    if "earlier" in r:
        print("earlier")
        continue
    assert set(r) == {"time", "command", "port", "port_path", "baud", "protocol", "address", "model", "fields",
                      "exit"}, r
    for f in r["fields"]:
        assert set(f) == {"field", "before", "sent", "after", "verified", "acknowledged"}, f
    print(r["command"], r["exit"], " ".join(str(f["field"]) + "=" + str(f["verified"]) + "/" +
                                            str(f["acknowledged"]) for f in r["fields"]))
)";

TEST(CtlVerify, EveryRunAppendsOneJsonLineToTheReport) {
  SimProcess sim(kLine);
  TempDir dir;
  const std::string report = dir.Path() + "/site.json";
  std::ofstream(report) << "{\"earlier\":true}\n";
  const std::string port = sim.Ports()[0];
  const RunResult set =
      Ctl(dir, {"--port", port, "--address", "1", "set", "--kt", "5", "--verify", "--report", report}, "");
  EXPECT_EQ(set.ExitCode, 0) << set.Err;
  const RunResult refused = Ctl(
      dir, {"--port", port, "--address", "4", "--baud", "38400", "set", "--kt", "5", "--verify", "--report", report},
      "");
  EXPECT_EQ(refused.ExitCode, 1) << refused.Err;
  const RunResult text = Ctl(dir, {"--port", port, "--address", "1", "text", "Щит 7", "--report", report}, "");
  EXPECT_EQ(text.ExitCode, 0) << text.Err;
  const RunResult snapshot = Ctl(dir, {"--port", port, "snapshot", "write", "12", "--report", report}, "");
  EXPECT_EQ(snapshot.ExitCode, 0) << snapshot.Err;

  const RunResult noPort =
      Ctl(dir, {"--port", dir.Path() + "/no-such-port", "set", "--kt", "5", "--verify", "--report", report}, "");
  EXPECT_EQ(noPort.ExitCode, 2) << "the error box of the port, and the record is still written";

  std::ofstream(dir.Path() + "/check.py") << kCheckRecords;
  const RunResult check = e2e::Run({"/usr/bin/env", "python3", dir.Path() + "/check.py", report}, dir.Path());
  ASSERT_EQ(check.ExitCode, 0) << check.Err;
  EXPECT_EQ(check.Out,
            "earlier\n"
            "set 0 Kt=True/None\n"
            "set 1 Kt=False/None\n"
            "text 0 user text=None/True\n"
            "snapshot write 0 snapshot=None/None\n"
            "set 2 \n");
  const std::string lines = dir.Read("site.json");
  EXPECT_NE(lines.find("\"port\":\"" + port + "\",\"port_path\":\"" + port +
                       "\",\"baud\":38400,\"protocol\":\"FT1.2\",\"address\":4,"
                       "\"model\":\"Ваттметр MV95, версия 1\""),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("{\"field\":\"Kt\",\"before\":1,\"sent\":5,\"after\":1,\"verified\":false,"), std::string::npos)
      << lines;
}

// The port as the user typed it, and the device it opened: a symbolic link such as those of
// /dev/serial/by-id, or an item of the window's port list.
TEST(CtlVerify, TheRecordNamesThePortAsTypedAndTheDeviceItOpened) {
  SimProcess sim(kLine);
  TempDir dir;
  const std::string pts = sim.Ports()[0];
  const std::string link = dir.Path() + "/usb-FTDI_FT232R_A1B2C3-if00-port0";
  std::filesystem::create_symlink(pts, link);
  for (const std::string& typed : {link, pts, pts.substr(5)}) {
    SCOPED_TRACE(typed);
    std::filesystem::remove(dir.Path() + "/site.json");
    ASSERT_EQ(Ctl(dir, {"--port", typed, "--address", "1", "text", "x", "--report", "site.json"}, "").ExitCode, 0);
    const std::string record = dir.Read("site.json");
    EXPECT_NE(record.find("\"port\":\"" + typed + "\",\"port_path\":\"" + pts + "\","), std::string::npos) << record;
  }
}

TEST(CtlVerify, AReportFileThatCannotBeOpenedEndsTheRunBeforeAnythingIsSent) {
  SimProcess sim(kLine);
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/site.json");
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"set", "--kt", "5", "--verify"},
                                             {"text", "x"},
                                             {"calibrate", "--quantity", "I", "--value", "5"},
                                             {"snapshot", "write", "1"}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> args{"--port", sim.Ports()[0], "--address", "1"};
    args.insert(args.end(), command.begin(), command.end());
    args.insert(args.end(), {"--report", dir.Path() + "/site.json"});
    const RunResult r = Ctl(dir, args, "");
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("--report: " + dir.Path() + "/site.json is not a regular file; nothing was sent"),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(r.Out, "");
    for (const std::string& line : TraceLines(dir.Read("io_debug.txt"))) ADD_FAILURE() << "sent: " << AfterTime(line);
  }
}

}  // namespace
