// mv90ctl meeting what a script must never miss: arguments the dialogs refuse, errors inside
// a sequence, a trace file it cannot make, a port that vanishes mid-poll, and the
// signals that end it. Real pseudo-terminals, the real clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

// An empty part is found in any text, so an expected message must not be empty.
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
      {{"--address", "5", "snapshot", "read"}, 1, "snapshot read: no instrument answers at address 5"},
      {{"--address", "5", "set", "--new-address", "6"}, 1, "set: no instrument answers at address 6 at the new"},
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
    // A plain function pointer is enough because the lambdas below capture nothing. It puts the
    // obstacle at the name of the trace file before the program starts.
    void (*Plant)(const std::string& dir);
    const char* Reason;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& d) { std::filesystem::create_directory(d + "/io_debug.txt"); },
       "not a regular file"},
      {"a symbolic link",
       [](const std::string& d) {
         // The link gets an existing regular file as its target, so the refusal can come only from
         // the link itself and not from a target that is missing.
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
  // The text is stored in the instrument by one run and read back by the next, so the poll prints
  // what came over the line and not its own argument.
  ASSERT_EQ(Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "text", "a\tb\\c\x1b[31m\n"}, "").ExitCode, 0);
  const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll"}, "");
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // The text has 11 characters, and the 21 spaces after it fill it up to 32. The backslash is
  // doubled so that one typed by the user cannot be mistaken for the start of an escape.
  EXPECT_TRUE(HasLine(r.Out, "EditUserText\ta\\tb\\\\c\\x1B[31m\\n" + std::string(21, ' '))) << r.Out;
}

// An instrument that answers 300 ms late: past one reply timer period, within --reply-timeout.
TEST(CtlFaults, ReplyTimeoutWaitsLongerForTheFirstByteOfEachReply) {
  SimProcess sim({"--device", "K:1:1:modbus:19200", "--fault", "1:late"});
  TempDir dir;
  const std::vector<std::string> poll{"--port", sim.Ports()[0], "--protocol", "modbus", "--address",
                                      "1",      "--timeout",    "20",         "poll"};
  const RunResult missed = Ctl(dir, poll, "");
  EXPECT_EQ(missed.ExitCode, 1) << missed.Out << missed.Err;
  std::vector<std::string> patient{"--reply-timeout", "500"};
  patient.insert(patient.begin(), poll.begin(), poll.end() - 1);
  patient.push_back("poll");
  const RunResult r = Ctl(dir, patient, "");
  EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
  EXPECT_TRUE(HasLine(r.Out, "Label1\tВатт-варметр MV94, версия 1")) << r.Out;
  const RunResult wrong = Ctl(dir, {"--reply-timeout", "0", "poll"}, "");
  EXPECT_EQ(wrong.ExitCode, 2);
  EXPECT_TRUE(Contains(wrong.Err, "--reply-timeout needs a whole number from 1 to 60000, not '0'")) << wrong.Err;
}

// The far end of the pseudo-terminal closes after a few seconds of polling, as a USB adapter
// pulled out: the poll ends at once, long before its time-out, with the error box that names
// the port and the cause line, what was read before printed, exit 1.
TEST(CtlFaults, AVanishedPortEndsThePollAtOnceAndSaysSo) {
  struct Case {
    const char* Device;
    std::vector<std::string> Connection;
  };
  const Case cases[] = {
      {"K:1:1:ft12", {"--address", "1"}},
      {"b:1:2:modbus", {"--address", "2", "--protocol", "modbus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Device);
    SimProcess sim({"--device", c.Device});
    const std::string item = sim.Ports()[0].substr(std::string("/dev/").size());
    TempDir dir;
    std::vector<std::string> args{"--port", sim.Ports()[0], "--timeout", "60"};
    args.insert(args.end(), c.Connection.begin(), c.Connection.end());
    args.insert(args.end(), {"poll", "--passes", "1000"});
    Background ctl(CtlArgv(args), dir.Path(), CtlEnvironment(""));
    SleepS(2.5);
    const auto stopped = std::chrono::steady_clock::now();
    sim.Stop();
    const RunResult r = ctl.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_TRUE(Contains(r.Err, "[mv90cfg]\nПотеряна связь с СОМ-портом " + item +
                                    ": порт отключён.\nПодключите его снова и повторите.\nmv90ctl: " + item +
                                    ": connection lost: the port is gone (unplugged?)\n"))
        << r.Err;
    EXPECT_TRUE(Contains(r.Out, "\nEditUa\t")) << "what was read before is printed\n" << r.Out;
  }
}

// Rows of a CSV log, the header first.
std::vector<std::string> CsvRows(const TempDir& dir, const std::string& name) {
  std::vector<std::string> rows;
  std::istringstream in(dir.Read(name));
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

bool RowsReach(const TempDir& dir, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CsvRows(dir, "log.csv").size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    SleepS(0.05);
  }
  return true;
}

// Polling until stopped, the port vanishes and a simulator comes back at the same path (the
// port named by a symbolic link, as /dev/serial/by-id names an adapter): the poll says so,
// opens the port again once it is back and logs on, every row whole.
TEST(CtlFaults, PollingUntilStoppedOpensAVanishedPortAgainWhenItIsBackAndLogsOn) {
  TempDir dir;
  const std::string link = dir.Path() + "/ttyMV94";
  auto first = std::make_unique<SimProcess>(std::vector<std::string>{"--device", "K:1:1"});
  std::filesystem::create_symlink(first->Ports()[0], link);
  Background ctl(CtlArgv({"--port", link, "--address", "1", "poll", "--passes", "0", "--csv", "log.csv"}), dir.Path(),
                 CtlEnvironment(""));
  ASSERT_TRUE(RowsReach(dir, 3)) << "the header and two rows";
  // The link goes first: the pseudo-terminal's number, once free, may be another test's.
  std::filesystem::remove(link);
  first.reset();
  SleepS(2.5);
  const size_t rowsWhileGone = CsvRows(dir, "log.csv").size();
  SleepS(1.5);
  EXPECT_EQ(CsvRows(dir, "log.csv").size(), rowsWhileGone) << "no rows while the port is gone";
  SimProcess second({"--device", "K:1:1"});
  std::filesystem::create_symlink(second.Ports()[0], link);
  EXPECT_TRUE(RowsReach(dir, rowsWhileGone + 2)) << "the log goes on";
  ctl.Signal(SIGTERM);
  const RunResult r = ctl.Wait();
  EXPECT_EQ(r.ExitCode, 128 + SIGTERM) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "mv90ctl: " + link +
                                  ": connection lost: the port is gone (unplugged?); opening it again once a second "
                                  "until it is back\nmv90ctl: " +
                                  link + ": the port is back; polling again\n"))
      << r.Err;
  EXPECT_FALSE(Contains(r.Err, "[mv90cfg]")) << "no error box: the poll goes on";
  const std::vector<std::string> rows = CsvRows(dir, "log.csv");
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].find(",,"), std::string::npos) << "row " << i << ": " << rows[i];
    EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), ','), std::count(rows[0].begin(), rows[0].end(), ','));
  }
}

// An output named by mistake that is no regular file: a FIFO nobody reads would hold open()
// for ever, and SIGTERM would not end it. Each is refused at once with what it is, exit 2.
TEST(CtlFaults, AnOutputThatIsNoRegularFileIsRefusedAtOnce) {
  SimProcess sim({"--device", "B:1:0"});
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.Path() + "/fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path() + "/folder.txt");
  const std::string earlierTrace = "0:1:2--> 10 40 01 41 16 \r\n";
  const struct {
    std::vector<std::string> Args;
    std::string Says;
    bool KeepsTrace;  // refused with the arguments, before the trace of the run before is emptied
  } cases[] = {
      {{"poll", "--csv", "fifo.txt"}, "mv90ctl: poll: --csv: fifo.txt is not a regular file; nothing was sent\n", true},
      {{"text", "--report", "folder.txt", "abc"},
       "mv90ctl: text: --report: folder.txt is not a regular file; nothing was sent\n",
       true},
      {{"--pcap", "fifo.txt", "poll"},
       "mv90ctl: --pcap: I/O error: cannot create \"fifo.txt\": a FIFO, not a regular file; nothing was sent\n",
       true},
      {{"adc", "--channel", "Ua", "--count", "3", "--file", "fifo.txt"},
       "I/O error: cannot create \"fifo.txt\": a FIFO, not a regular file.\n",
       false},
      {{"config", "read", "fifo.txt"},
       "mv90ctl: config read: fifo.txt is not a regular file; nothing was sent\n",
       true},
      {{"site", "read", "folder.txt", "--addresses", "0"},
       "mv90ctl: site read: folder.txt is not a regular file; nothing was sent\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
    std::ofstream(dir.Path() + "/io_debug.txt", std::ios::binary) << earlierTrace;
    std::vector<std::string> args{"--port", sim.Ports()[0], "--address", "0"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const auto started = std::chrono::steady_clock::now();
    const RunResult r = Ctl(dir, args, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_TRUE(Contains(r.Err, c.Says)) << r.Err;
    if (c.KeepsTrace) {
      EXPECT_EQ(dir.Read("io_debug.txt"), earlierTrace);
    }
  }
}

// decode reads a trace: a folder (which POSIX opens for reading, as nothing) or a missing file
// is an error, not an empty trace.
TEST(CtlFaults, DecodeOfWhatIsNoTraceFileIsAnError) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/traces");
  std::ofstream(dir.Path() + "/io_debug.txt") << "0:1:2--> 10 40 01 41 16 \r\n";
  const struct {
    std::vector<std::string> Args;
    int Exit;
    std::string Out, Err;
  } cases[] = {
      {{"decode", "traces"}, 2, "", "mv90ctl: decode: \"traces\" is a folder, not a trace file\n"},
      {{"decode", "missing.txt"}, 2, "", "mv90ctl: decode: cannot open \"missing.txt\"\n"},
      {{"decode"}, 0, "00:01.002 --> FT1.2 fixed", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const RunResult r = Ctl(dir, c.Args, "");
    EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
    EXPECT_EQ(r.Out.substr(0, c.Out.size()), c.Out) << r.Out;
    EXPECT_EQ(r.Err, c.Err);
  }
}

TEST(CtlFaults, TheTimeOutEndsAnyCommandUnfinishedWithWhatWasRead) {
  SimProcess sim({"--device", "B:1:0"});
  TempDir dir;
  // The steady clock does not jump when the system time is set. The limit of 10 s checked below is
  // well above the time-out of 2 s, to leave room for starting and ending the program on a busy
  // machine.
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
  // Fewer lines than asked for shows that the time-out, not the end of the count, stopped the
  // command.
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
    // The signal must arrive after the instrument is identified and Ua is read, as both are
    // expected in the output.
    SleepS(3);
    ctl.Signal(signal);
    const RunResult r = ctl.Wait();
    // The shell's convention for a program ended by a signal: 130 for SIGINT, which is 2, and 143
    // for SIGTERM, which is 15.
    EXPECT_EQ(r.ExitCode, 128 + signal);
    EXPECT_TRUE(Contains(r.Err, "mv90ctl: poll: ended by signal " + std::to_string(signal))) << r.Err;
    EXPECT_TRUE(HasLine(r.Out, "Label1\tВатт-варметр MV94, версия 1")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "\nEditUa\tUa = ")) << r.Out;
    const std::string trace = dir.Read("io_debug.txt");
    // The test must stop here on a shorter trace: the size is unsigned, so subtracting 2 would
    // wrap round and substr would throw.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.substr(trace.size() - 2), "\r\n") << "the buffered end of the trace is written out";
  }
}

}  // namespace
