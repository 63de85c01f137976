// mv90ctl meeting what a script must never miss: arguments the dialogs refuse, errors inside
// a sequence, a trace file it cannot make, an instrument that vanishes mid-poll, and the
// signals that end it. Real pseudo-terminals, the real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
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
using e2e::HasLine;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;

void SleepS(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CtlFaults, EveryRefusalAndErrorBoxExitsNonZeroWithoutACoreDump) {
  // A voltmeter at address 0 (calibration and ADC allowed), a watt-varmeter at address 1.
  SimProcess sim({"--device", "B:1:0", "--device", "K:1:1"});
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    const char* Says;  // on standard error
  };
  const Case cases[] = {
      {{"calibrate", "--quantity", "U", "--value", ""}, 2, "'' is not a valid floating point value"},
      {{"set", "--new-address", "300"}, 2, "from 0 to 255, not '300'"},
      {{"set", "--new-address", "abc"}, 2, "not 'abc'"},
      {{"set", "--new-baud", "14400"}, 2, "not 14400"},
      {{"set", "--new-protocol", "x"}, 2, "ft12 or modbus"},
      {{"--address", "1", "set", "--kt", ""}, 2, "'' is not a valid floating point value"},
      {{"adc", "--channel", "Ua", "--count", "3", "--file", "/nonexistent/dir/s.txt"},
       2,
       "I/O error: cannot create \"/nonexistent/dir/s.txt\""},
      {{"--address", "1", "calibrate", "--quantity", "Ua", "--value", "1"}, 2, "Калибровка невозможна!"},
      {{"--address", "5", "text", "hi"}, 1, "no instrument answers at address 5"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--port", sim.Ports()[0]};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    TempDir dir;
    const RunResult r = Ctl(dir, args, "");
    EXPECT_EQ(r.ExitCode, c.Exit) << r.Out << r.Err;
    EXPECT_TRUE(Contains(r.Err, c.Says)) << r.Err;
    EXPECT_FALSE(Contains(r.Err, "terminate called")) << r.Err;
  }
}

TEST(CtlFaults, AnAdcFileOnAFullDiskEndsWithTheErrorBoxAndTheSamplesReadPrinted) {
  testing_support::SmallTmpfs disk("ctl-adc", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (it needs root)";
  SimProcess sim({"--device", "B:1:0"});
  TempDir dir;
  disk.Fill();
  const std::string file = (disk.Path() / "s.txt").string();
  const RunResult r =
      Ctl(dir, {"--port", sim.Ports()[0], "adc", "--channel", "Ua", "--count", "3", "--file", file}, "");
  EXPECT_EQ(r.ExitCode, 2) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "I/O error: cannot write \"" + file + "\"")) << r.Err;
  // Each line is written out as it comes, so the series ends at the first one the disk refuses.
  EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1) << "the sample read\n" << r.Out;
}

TEST(CtlFaults, ATraceFileThatCannotBeMadeIsReportedAndNothingIsSent) {
  SimProcess sim({"--device", "K:1:1"});
  struct Case {
    const char* Name;
    void (*Plant)(const std::string& dir);
    const char* Reason;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& d) { std::filesystem::create_directory(d + "/io_debug.txt"); },
       "not a regular file"},
      {"a symbolic link",
       [](const std::string& d) {
         std::ofstream(d + "/victim.txt") << "another user's file";
         std::filesystem::create_symlink(d + "/victim.txt", d + "/io_debug.txt");
       },
       "a symbolic link, not followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    c.Plant(dir.Path());
    const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll"}, "");
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_TRUE(Contains(r.Err, std::string("I/O error: cannot create \"io_debug.txt\": ") + c.Reason)) << r.Err;
    EXPECT_TRUE(Contains(r.Err, "nothing was sent")) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

// The second is told the way out, and takes it with a trace of its own on a line of its own.
TEST(CtlFaults, TwoProgramsInOneDirectoryDoNotShareTheTrace) {
  SimProcess sim({"--device", "K:1:1", "--device", "A:1:2", "--port", "--device", "A:1:2"}, 2);
  TempDir dir;
  Background first(CtlArgv({"--port", sim.Ports()[0], "--address", "1", "poll", "--passes", "1000"}), dir.Path(),
                   CtlEnvironment(""));
  SleepS(1.5);
  const RunResult second = Ctl(dir, {"--port", sim.Ports()[0], "--address", "2", "poll"}, "");
  EXPECT_EQ(second.ExitCode, 2);
  EXPECT_TRUE(Contains(second.Err, "I/O error: cannot create \"io_debug.txt\": held by another program")) << second.Err;
  EXPECT_TRUE(Contains(second.Err, "--trace FILE, or run it in another folder")) << second.Err;
  const RunResult own = Ctl(dir, {"--trace", "second.txt", "--port", sim.Ports()[1], "--address", "2", "poll"}, "");
  EXPECT_EQ(own.ExitCode, 0) << own.Err;
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait().ExitCode, 128 + SIGTERM);
  for (const std::string name : {"io_debug.txt", "second.txt"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = e2e::TraceLines(dir.Read(name));
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_NE(e2e::AfterTime(line), "") << line;
  }
  EXPECT_TRUE(Contains(dir.Read("second.txt"), "--> 10 40 02 42 16")) << "the second's own frames";
}

TEST(CtlFaults, ControlCharactersOfTheUserTextArePrintedEscaped) {
  SimProcess sim({"--device", "K:1:1"});
  TempDir dir;
  ASSERT_EQ(Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "text", "a\tb\\c\x1b[31m\n"}, "").ExitCode, 0);
  const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll"}, "");
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasLine(r.Out, "EditUserText\ta\\tb\\\\c\\x1B[31m\\n" + std::string(21, ' '))) << r.Out;
}

// The instrument's end of the line closes after a few seconds of polling: the poll goes on
// at no cost while nothing answers and ends at its time-out short of its passes.
TEST(CtlFaults, AVanishedInstrumentEndsThePollAtItsTimeOutWithoutSpinning) {
  struct Case {
    const char* Device;
    std::vector<std::string> Connection;
  };
  const Case cases[] = {
      {"K:1:1:ft12", {"--address", "1"}},  // FT1.2 repeats its first step while nothing answers
      {"b:1:2:modbus", {"--address", "2", "--protocol", "modbus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Device);
    SimProcess sim({"--device", c.Device});
    TempDir dir;
    std::vector<std::string> args{"--port", sim.Ports()[0], "--timeout", "9"};
    args.insert(args.end(), c.Connection.begin(), c.Connection.end());
    args.insert(args.end(), {"poll", "--passes", "1000"});
    Background ctl(CtlArgv(args), dir.Path(), CtlEnvironment(""));
    SleepS(2.5);
    sim.Stop();
    SleepS(1);
    const double cpuBefore = ctl.CpuSeconds();
    SleepS(4);
    const double cpuShare = (ctl.CpuSeconds() - cpuBefore) / 4;
    const RunResult r = ctl.Wait();
    if (!MV90_SANITIZED) {
      EXPECT_LT(cpuShare, 0.01) << "of a core while nothing answers";
    }
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_TRUE(Contains(r.Err,
                         "mv90ctl: poll: timed out after 9 s waiting for 1000 poll pass(es) with a reply to "
                         "every request"))
        << r.Err;
    EXPECT_TRUE(Contains(r.Out, "\nEditUa\t")) << "what was read before is printed\n" << r.Out;
  }
}

TEST(CtlFaults, TheTimeOutEndsAnyCommandUnfinishedWithWhatWasRead) {
  SimProcess sim({"--device", "B:1:0"});
  TempDir dir;
  const auto started = std::chrono::steady_clock::now();
  const RunResult r =
      Ctl(dir,
          {"--port", sim.Ports()[0], "--timeout", "2", "adc", "--channel", "Ua", "--count", "50000", "--file", "s.txt"},
          "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(r.ExitCode, 1) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "mv90ctl: adc: timed out after 2 s waiting for the adc command")) << r.Err;
  const auto lines = std::count(r.Out.begin(), r.Out.end(), '\n');
  EXPECT_GT(lines, 0) << "the samples read so far are printed";
  EXPECT_LT(lines, 50000);
}

// As Exit ends the window: what was read printed, the trace written out to its last frame.
// A line of its own for each signal: the reply cut by the signal goes on being sent, as an
// instrument's would, and its tail would meet the next run's identification.
TEST(CtlFaults, SigintAndSigtermEndThePollWithWhatWasRead) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    SimProcess sim({"--device", "K:1:1"});
    TempDir dir;
    Background ctl(CtlArgv({"--port", sim.Ports()[0], "--address", "1", "poll", "--passes", "1000"}), dir.Path(),
                   CtlEnvironment(""));
    SleepS(3);
    ctl.Signal(signal);
    const RunResult r = ctl.Wait();
    EXPECT_EQ(r.ExitCode, 128 + signal);
    EXPECT_TRUE(Contains(r.Err, "mv90ctl: poll: ended by signal " + std::to_string(signal))) << r.Err;
    EXPECT_TRUE(HasLine(r.Out, "Label1\tВатт-варметр MV94, версия 1")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "\nEditUa\tUa = ")) << r.Out;
    const std::string trace = dir.Read("io_debug.txt");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.substr(trace.size() - 2), "\r\n") << "the buffered end of the trace is written out";
  }
}

}  // namespace
