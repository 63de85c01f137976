// mv90ctl's measurement logs and JSON output against the mv90sim process, read back by the
// tools a user's script would use: python3's csv and json modules.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../unit/support/SmallTmpfs.h"
#include "CtlRun.h"

namespace {

using e2e::Background;
using e2e::Ctl;
using e2e::CtlArgv;
using e2e::CtlEnvironment;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;

// Reads a log with the csv module: every row has each column of the header, each number
// column reads as a float, and the file ends with a whole line. Prints the rows counted.
const char* const kReadLog = R"(
import csv, sys
path, columns = sys.argv[1], sys.argv[2].split(",")
data = open(path, newline="", encoding="utf-8").read()
assert data.endswith("\r\n"), "the last row is not whole"
rows = list(csv.reader(data.splitlines(keepends=True)))
header, rows = rows[0], rows[1:]
for name in columns:
    assert name in header, name
for row in rows:
    assert len(row) == len(header), row
    cells = dict(zip(header, row))
    for name in header:
        if name not in ("Time", "Status", "UserText", "DeviceClock"):
            float(cells[name])
    assert cells["UserText"] == "MV90 simulator" + " " * 18, cells["UserText"]
    int(cells["Status"], 16)
print(len(rows))
)";

// The script runs in dir, so a relative name such as "log.csv" is found there. A failed assert or
// a cell that is no number ends python3 with a nonzero exit code and a traceback in Err; Out holds
// the row count only when the whole log passed. columns is one comma-joined string and may name a
// subset of the header in any order. The header row is not counted.
RunResult ReadLog(const TempDir& dir, const std::string& file, const std::string& columns) {
  return e2e::Run({"/usr/bin/env", "python3", "-c", kReadLog, file, columns}, dir.Path());
}

// Reads a JSON object from the file and prints the members named, one per line.
RunResult ReadJson(const TempDir& dir, const std::string& file, const std::string& names) {
  // repr keeps the type and the escapes of a value visible: a JSON number prints bare, as in
  // "SpinEditAdr 1", while a string prints in quotes. A name the object lacks raises KeyError, so
  // a nonzero exit code also tells of a missing member.
  const char* script = R"(
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
assert isinstance(data, dict), data
for name in sys.argv[2].split(","):
    print(name, repr(data[name]))
)";
  return e2e::Run({"/usr/bin/env", "python3", "-c", script, file, names}, dir.Path());
}

// Binary mode keeps the captured bytes as they are. The stream is a temporary, closed at the end
// of the statement, so the file is complete before a python3 started afterwards opens it. An
// earlier file of the same name is replaced.
void Save(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.Path() + "/" + name, std::ios::binary) << text;
}

// One line of instruments of both protocols at their own addresses and baud rates.
const std::vector<std::string> kLine{"--device",          "K:1:1:ft12:19200", "--device",
                                     "b:3:2:modbus:9600", "--device",         "A:2:5:ft12:38400"};

// One simulator serves all the cases, so each must select its instrument by address, baud rate and
// protocol. The first gives the address alone and so relies on mv90ctl's defaults matching ft12 at
// 19200 baud. Columns lists what the log must have at least; the script also checks the cells of
// columns not named here.
TEST(CtlLogEndToEnd, ALogOfSeveralPassesReadsWithPythonsCsvModule) {
  SimProcess sim(kLine);
  TempDir dir;
  const struct {
    std::vector<std::string> Connection;
    const char* Columns;
  } cases[] = {
      {{"--address", "1"}, "Time,Ua_V,Ia_A,P_W,Q_var,K,Kt,Kn,Pmin_W,Qmax_var,Status,UserText,DeviceClock"},
      {{"--address", "2", "--baud", "9600", "--protocol", "modbus"}, "Time,Ua_V,Uc_V,Kn,Umin_V,Umax_V,Status,UserText"},
      {{"--address", "5", "--baud", "38400"}, "Time,I_A,Kt,Imin_A,Imax_A,Status,UserText,DeviceClock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Columns);
    std::vector<std::string> args{"--port", sim.Ports()[0]};
    args.insert(args.end(), c.Connection.begin(), c.Connection.end());
    for (const char* more : {"poll", "--passes", "3", "--csv", "log.csv"}) args.push_back(more);
    // The cases share one directory. Removing the log first means that the header and the three
    // rows can come only from this case's run, whatever poll does with an existing file. For the
    // first case there is nothing to remove, and the error result is ignored.
    std::remove((dir.Path() + "/log.csv").c_str());
    const RunResult poll = Ctl(dir, args, "");
    ASSERT_EQ(poll.ExitCode, 0) << poll.Err;
    const RunResult read = ReadLog(dir, "log.csv", c.Columns);
    EXPECT_EQ(read.ExitCode, 0) << read.Err << dir.Read("log.csv");
    EXPECT_EQ(read.Out, "3\n") << dir.Read("log.csv");
  }
}

// A line of its own for each signal, so the tail of a reply the signal cut meets no other run.
TEST(CtlLogEndToEnd, PassesZeroPollsUntilSigintOrSigtermAndLeavesTheLogWhole) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    SimProcess sim(kLine);
    TempDir dir;
    Background ctl(CtlArgv({"--port", sim.Ports()[0], "--address", "2", "--baud", "9600", "--protocol", "modbus",
                            "poll", "--passes", "0", "--csv", "log.csv"}),
                   dir.Path(), CtlEnvironment(""));
    // The wait must leave room for the two whole passes asked for below: at under two seconds a
    // pass, four seconds are enough. A shorter wait would make the row count depend on the speed
    // of the machine.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ctl.Signal(signal);
    const RunResult r = ctl.Wait();
    // This is the shell's convention for a run ended by a signal: 130 for SIGINT (2) and 143 for
    // SIGTERM (15).
    EXPECT_EQ(r.ExitCode, 128 + signal) << r.Err;
    const RunResult read = ReadLog(dir, "log.csv", "Time,Ua_V,Ub_V,Uc_V");
    // This has to be an ASSERT: when the script fails it prints no count, and std::stoi would
    // throw on the empty output.
    ASSERT_EQ(read.ExitCode, 0) << read.Err << dir.Read("log.csv");
    EXPECT_GE(std::stoi(read.Out), 2) << "a Modbus pass at 9600 baud takes well under two seconds";
  }
}

TEST(CtlLogEndToEnd, AWriteErrorExitsWithTwoAndSaysWhy) {
  testing_support::SmallTmpfs disk("ctl-csv", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (it needs root)";
  SimProcess sim(kLine);
  TempDir dir;
  disk.Fill();
  const std::string file = (disk.Path() / "log.csv").string();
  const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll", "--csv", file}, "");
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("mv90ctl: poll: --csv: cannot write " + file + ": No space left on device"), std::string::npos)
      << r.Err;
}

// Standard output holds the rows alone: "-", or a path to the pipe standard output is.
TEST(CtlLogEndToEnd, ALogOnStandardOutputHoldsItAlone) {
  SimProcess sim(kLine);
  TempDir dir;
  for (const char* csv : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(csv);
    const RunResult r =
        Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll", "--passes", "2", "--csv", csv}, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    Save(dir, "out.csv", r.Out);
    const RunResult read = ReadLog(dir, "out.csv", "Time,Ua_V,Status,UserText,DeviceClock");
    EXPECT_EQ(read.ExitCode, 0) << read.Err << r.Out;
    EXPECT_EQ(read.Out, "2\n") << r.Out;
    EXPECT_EQ(r.Err, "");
  }
  EXPECT_FALSE(std::ifstream(dir.Path() + "/-")) << "no file named -";
}

// A poll that cannot log or finds no instrument says why, with no boxes it never filled.
TEST(CtlLogEndToEnd, ARefusedLogOrNoInstrumentPrintsTheReasonOnly) {
  SimProcess sim(kLine);
  TempDir dir;
  Save(dir, "other.csv", "Time,U_V\r\n");
  const struct {
    std::vector<std::string> Args;
    int Exit;
    const char* Says;
  } cases[] = {
      {{"--address", "1", "poll", "--csv", "other.csv"}, 2, "other.csv has other columns"},
      {{"--address", "9", "poll", "--csv", "log.csv"}, 1, "mv90ctl: poll: no instrument answers at address 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    std::vector<std::string> args{"--port", sim.Ports()[0]};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunResult r = Ctl(dir, args, "");
    EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
  EXPECT_EQ(dir.Read("other.csv"), "Time,U_V\r\n");
}

TEST(CtlLogEndToEnd, JsonOfPollSearchAndSnapshotReadParsesInPython) {
  SimProcess sim(kLine);
  TempDir dir;
  const std::string port = sim.Ports()[0];
  const struct {
    std::vector<std::string> Args;
    // The members are printed in the order of Names, so Printed must follow the same order.
    const char* Names;
    const char* Printed;
  } cases[] = {
      {{"--address", "1", "poll", "--json"},
       "Label1,EditUa,EditUserText",
       "Label1 'Ватт-варметр MV94, версия 1'\nEditUa 'Ua = "},
      {{"--address", "9", "search", "--json"},
       "SpinEditAdr,Label1",
       "SpinEditAdr 1\nLabel1 'Ватт-варметр MV94, версия 1'\n"},
      {{"--address", "5", "--baud", "38400", "snapshot", "read", "--json"},
       "SpinEditNumCuts,GroupBoxCuts,EditUa",
       "SpinEditNumCuts 0\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--port", port};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunResult r = Ctl(dir, args, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    Save(dir, "out.json", r.Out);
    const RunResult read = ReadJson(dir, "out.json", c.Names);
    EXPECT_EQ(read.ExitCode, 0) << read.Err << r.Out;
    // rfind from position 0 matches only at the start, so Printed is a prefix. The first case
    // stops after "Ua = " and leaves the measured value open. The third gives only the number of
    // snapshots, yet GroupBoxCuts and EditUa must still exist, or the script would have failed.
    EXPECT_EQ(read.Out.rfind(c.Printed, 0), 0u) << read.Out;
  }
}

// The text holds a character that is special to each format: the quote and comma to CSV, the quote
// and backslash to JSON, the tab to the tab-separated lines. It has 8 characters and comes back
// with 24 spaces, 32 in all.
TEST(CtlLogEndToEnd, JsonAndCsvCarryTheTextsAsTheyAreWhereTheLinesEscapeThem) {
  SimProcess sim({"--device", "A:2:5"});
  TempDir dir;
  const std::string port = sim.Ports()[0];
  ASSERT_EQ(Ctl(dir, {"--port", port, "--address", "5", "text", "a\"b\\c\t,d"}, "").ExitCode, 0);
  const RunResult lines = Ctl(dir, {"--port", port, "--address", "5", "poll"}, "");
  // In the plain lines the backslash is doubled and the tab becomes a backslash and a t, so a
  // value cannot break the tab-separated layout. The quote stays as it is.
  EXPECT_TRUE(e2e::HasLine(lines.Out, "EditUserText\ta\"b\\\\c\\t,d" + std::string(24, ' '))) << lines.Out;
  const RunResult json = Ctl(dir, {"--port", port, "--address", "5", "poll", "--json", "--csv", "log.csv"}, "");
  ASSERT_EQ(json.ExitCode, 0) << json.Err;
  Save(dir, "out.json", json.Out);
  const RunResult read = ReadJson(dir, "out.json", "EditUserText");
  // The doubled backslash and the \t come from repr here, not from the JSON value, which holds one
  // backslash and a real tab. Had the value carried the escapes of the plain lines, repr would
  // double them again and show four backslashes.
  EXPECT_EQ(read.Out, "EditUserText 'a\"b\\\\c\\t,d" + std::string(24, ' ') + "'\n") << json.Out;
  // The last row is taken by column name, so the place of UserText in the header does not matter.
  const char* lastUserText =
      "import csv, sys; print(repr(list(csv.DictReader(open(sys.argv[1], newline='')))[-1]['UserText']))";
  const RunResult csv = e2e::Run({"/usr/bin/env", "python3", "-c", lastUserText, "log.csv"}, dir.Path());
  EXPECT_EQ(csv.Out, "'a\"b\\\\c\\t,d" + std::string(24, ' ') + "'\n") << dir.Read("log.csv");
}

}  // namespace
