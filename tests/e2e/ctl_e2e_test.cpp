// mv90ctl against the mv90sim process over real pseudo-terminals, on the real clock.
#include <gtest/gtest.h>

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

// Checks one poll from both sides: the panel printed on standard output, and the frames in the
// trace file left in the working directory. The trace must open with the identification request
// and its reply, and only then the poll.
TEST(CtlEndToEnd, Ft12PollShowsThePanelAndTracesEveryFrame) {
  SimProcess sim({"--device", "K:1:1:ft12:19200"});
  TempDir dir;
  const RunResult r = Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "poll", "--passes", "2"}, sim.Ports()[0]);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasLine(r.Out, "Label1\tВатт-варметр MV94, версия 1")) << r.Out;
  // The newline in front of each name ties the match to the start of a line. The values are not
  // compared, only the text before them.
  for (const char* box : {"EditUa\tUa = ", "EditIa\tIa = ", "EditK\tK = ", "EditKt\tKt = ", "EditMax2\tQmax = ",
                          "EditDate\t", "EditTime\t", "EditStatus\t"})
    EXPECT_NE(r.Out.find(std::string("\n") + box), std::string::npos) << box << "\n" << r.Out;
  const std::vector<std::string> trace = TraceLines(dir.Read("io_debug.txt"));
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(AfterTime(trace[0]), "--> 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 ");
  // Seven characters cover the arrow and the start byte of the reply; the rest of the frame is
  // left open.
  EXPECT_EQ(AfterTime(trace[1]).substr(0, 7), "<-- 68 ") << trace[1];
  // In this short frame the checksum 41 is the sum of 40 and the address 01.
  EXPECT_EQ(AfterTime(trace[2]), "--> 10 40 01 41 16 ") << "the poll starts with the link reset";
  for (const std::string& line : trace) EXPECT_NE(AfterTime(line), "") << line;
}

TEST(CtlEndToEnd, ModbusPollShowsThePanelWithoutTheClock) {
  // The fields are type, version, address, protocol and baud rate, so this is version 3 at address
  // 2.
  SimProcess sim({"--device", "b:3:2:modbus:9600"});
  TempDir dir;
  // The arguments name no port here: it reaches the program through the last parameter of Ctl, as
  // in the other tests that leave out --port.
  const RunResult r =
      Ctl(dir, {"--baud", "9600", "--address", "2", "--protocol", "modbus", "poll", "--passes", "2"}, sim.Ports()[0]);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasLine(r.Out, "Label1\tВольтметр MV92-3, версия 3")) << r.Out;
  EXPECT_NE(r.Out.find("\nEditUc\tUc = "), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("\nEditMin1\tUmin = "), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("EditDate"), std::string::npos) << "no clock over Modbus";
  // A Modbus request to address 2: function 04 reads input registers, here one register from 000A.
  // The CRC that follows is not part of the match.
  EXPECT_NE(dir.Read("io_debug.txt").find("--> 02 04 00 0A 00 01 "), std::string::npos);
}

// A two-wire RS-485 adapter hears its own requests: the echo is learnt and dropped, the
// instrument found and polled in both protocols, and a Modbus 0x15 write, answered by its
// whole request, goes through.
TEST(CtlEndToEnd, EchoingAdapterIsHandledInBothProtocols) {
  SimProcess sim({"--device", "K:1:1:ft12:19200", "--echo", "--port", "--device", "K:1:1:modbus:19200", "--echo"}, 2);
  TempDir dir;
  const RunResult ft12 = Ctl(dir, {"--address", "1", "poll", "--passes", "2"}, sim.Ports()[0]);
  ASSERT_EQ(ft12.ExitCode, 0) << ft12.Out << ft12.Err;
  EXPECT_TRUE(HasLine(ft12.Out, "Label1\tВатт-варметр MV94, версия 1")) << ft12.Out;
  EXPECT_NE(ft12.Out.find("\nEditDate\t"), std::string::npos) << ft12.Out;
  const std::vector<std::string> trace = TraceLines(dir.Read("io_debug.txt"));
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(AfterTime(trace[1]).substr(0, 46), "<-- 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 ")
      << "the echo comes first: " << trace[1];

  const std::vector<std::string> modbus{"--port", sim.Ports()[1], "--protocol", "modbus", "--address", "1"};
  auto args = modbus;
  args.insert(args.end(), {"text", "through the echo"});
  const RunResult text = Ctl(dir, args, "");
  ASSERT_EQ(text.ExitCode, 0) << text.Out << text.Err;
  args = modbus;
  args.insert(args.end(), {"poll", "--passes", "2"});
  const RunResult poll = Ctl(dir, args, "");
  ASSERT_EQ(poll.ExitCode, 0) << poll.Out << poll.Err;
  EXPECT_TRUE(HasLine(poll.Out, "EditUserText\tthrough the echo" + std::string(16, ' '))) << poll.Out;
  EXPECT_NE(poll.Out.find("\nEditUa\tUa = "), std::string::npos) << poll.Out;
}

TEST(CtlEndToEnd, NoDeviceEndsWithTheNotFoundBox) {
  SimProcess sim({"--device", "A:1:9"});
  TempDir dir;
  const RunResult r = Ctl(dir, {"--address", "3", "poll"}, sim.Ports()[0]);
  EXPECT_EQ(r.ExitCode, 1) << r.Out << r.Err;
  EXPECT_NE(r.Err.find("Ошибка!"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Прибор не найден."), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("mv90ctl: poll: no instrument answers at address 3 ("), std::string::npos) << r.Err;
  EXPECT_EQ(r.Out, "") << "no empty boxes";
}

// One simulator process serves all three runs, so the change made by the first is what the next
// two meet. The set command itself must connect with the old address 1; its output already shows
// the new settings.
TEST(CtlEndToEnd, SetMovesTheInstrumentAndPollReachesItThere) {
  SimProcess sim({"--device", "A:2:1:ft12:19200"});
  TempDir dir;
  const std::string port = sim.Ports()[0];
  const RunResult set = Ctl(dir, {"--address", "1", "set", "--new-address", "7", "--new-baud", "9600"}, port);
  ASSERT_EQ(set.ExitCode, 0) << set.Out << set.Err;
  EXPECT_TRUE(HasLine(set.Out, "SpinEditAdr\t7")) << set.Out;
  EXPECT_TRUE(HasLine(set.Out, "ComboBoxBaudRate\t9600")) << set.Out;

  // This run must fail for the next one to prove anything: otherwise an instrument that never
  // moved, or answers at both places, could go unnoticed.
  const RunResult old = Ctl(dir, {"--address", "1", "poll"}, port);
  EXPECT_EQ(old.ExitCode, 1) << "the old settings reach nothing";
  const RunResult poll = Ctl(dir, {"--address", "7", "--baud", "9600", "poll"}, port);
  ASSERT_EQ(poll.ExitCode, 0) << poll.Err;
  EXPECT_TRUE(HasLine(poll.Out, "Label1\tАмперметр MV91, версия 2")) << poll.Out;
}

// Every argument is checked before the trace is made, so the trace of the run before stays.
TEST(CtlEndToEnd, BadUsageExitsWithTwoAndLeavesTheTraceAsItWas) {
  TempDir dir;
  const std::string before = "1:2:345--> 10 5B 01 5C 16 \r\n";
  std::ofstream(dir.Path() + "/io_debug.txt", std::ios::binary) << before;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--baud", "1234", "poll"},
           {"frobnicate"},
           {"poll", "--passes", "x"},
           {"poll", "--interval", "5"},
           {"snapshot", "write", "70000"},
           {"snapshot", "write"},
           {"snapshot", "read", "--report", "site.json"},
           {"set", "--kt", "1.5x"},
           {"set", "--kt", "1,5.2"},
           {"set", "--new-baud", "14400"},
           {"set"},
           {"calibrate", "--quantity", "U"},
           {"text", std::string(33, 'x')},
           {"adc", "--channel", "Ua", "--count", "50001", "--file", "s.txt"},
           {"discover", "--addresses", "0-300"},
           {"search", "--extra"},
       }) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = Ctl(dir, args, "");
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("mv90ctl: "), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("[mv90cfg]"), std::string::npos) << "no box: nothing ran\n" << r.Err;
    EXPECT_EQ(dir.Read("io_debug.txt"), before);
  }
}

// Scripts and configuration files write numbers with a decimal point; the dialog takes the comma.
TEST(CtlEndToEnd, NumbersTakeADecimalPointOrTheComma) {
  SimProcess sim({"--device", "K:1:1"});
  TempDir dir;
  for (const char* kt : {"2.5", "2,5", "25e-1"}) {
    SCOPED_TRACE(kt);
    const RunResult r = Ctl(dir, {"--address", "1", "set", "--kt", kt, "--verify"}, sim.Ports()[0]);
    EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("\t2.5\t2.5\tyes\n"), std::string::npos) << r.Out;
  }
}

// The port can be known as bad only when it is opened, after the arguments have passed, yet the
// exit code is the same 2 as for bad usage. The text on standard error tells the two apart.
TEST(CtlEndToEnd, PortThatCannotBeOpenedExitsWithTwo) {
  TempDir dir;
  const RunResult r = Ctl(dir, {"--port", "/dev/mv90-no-such-port", "poll"}, "");
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("Ошибка подключения к СОМ-порту"), std::string::npos) << r.Err;
}

}  // namespace
