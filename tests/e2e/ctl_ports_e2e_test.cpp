// mv90ctl ports over mv90sim's pseudo-terminals, and the line that follows the error box of a
// port that cannot be opened: missing, refused to this user, held by another mv90ctl.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

const char* const kHeader = "port\tselected\tby_id\tdriver\taccess\tlatency_ms";
const char* const kPortBox = "[mv90cfg]\nОшибка подключения к СОМ-порту.\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Element 0 is the header line. std::getline gives no field after a trailing tab, so a row whose
// last cell is empty comes out one field short and fails the callers' check for five fields.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The port list names a pseudo-terminal by its name under /dev.
std::string Item(const std::string& path) { return path.substr(std::string("/dev/").size()); }

// Root opens and writes whatever the mode says, so what a user may not open is tried as nobody.
std::vector<std::string> AsOrdinaryUser(std::vector<std::string> argv) {
  // Without root the command is returned unchanged, since the mode bits already bind such a user.
  if (geteuid() != 0) return argv;
  // The words go in front, so setpriv changes the ids and then runs the rest of argv as its
  // command. Clearing the supplementary groups matters too: a group kept from root could still
  // give access that nobody lacks.
  argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  return argv;
}

// A file this user may not open, in a directory everyone may enter and write (the trace goes
// there too).
std::string LockedFile(const TempDir& dir) {
  chmod(dir.Path().c_str(), 0777);
  const std::string path = dir.Path() + "/ttyLOCKED";
  std::ofstream(path).put('\n');
  // The mode is taken away last, because the file has to be created and written first. Mode 0
  // shuts out the owner as well, so the port is denied even when the test runs as the user who
  // made the file.
  chmod(path.c_str(), 0);
  return path;
}

TEST(CtlPorts, ListsThePortListWithoutOpeningAPortOrTheTrace) {
  SimProcess sim({"--device", "K:1:0", "--device", "b:3:2:modbus:9600", "--port", "--device", "P:1:5:modbus:9600"}, 2);
  TempDir dir;
  std::ofstream(dir.Path() + "/io_debug.txt") << "an earlier run's trace\r\n";
  const std::string missing = dir.Path() + "/ttyUSB-unplugged";
  const std::string ports = sim.Ports()[0] + ":" + sim.Ports()[1] + ":" + missing;

  const RunResult r = Ctl(dir, {"ports"}, ports);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const auto rows = Rows(r.Out);
  ASSERT_GE(rows.size(), 4u) << r.Out;
  EXPECT_TRUE(r.Out.rfind(std::string(kHeader) + "\n", 0) == 0) << r.Out;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 6u) << r.Out;
    EXPECT_EQ(rows[i][1], i == 2 ? "yes" : "no") << "the window selects the second port\n" << r.Out;
  }
  // The system's own serial devices come first, then MV90_PORTS in its order.
  const size_t named = rows.size() - 3;
  EXPECT_EQ(rows[named], (std::vector<std::string>{Item(sim.Ports()[0]), rows[named][1], "-", "-", "rw", "-"}));
  EXPECT_EQ(rows[named + 1], (std::vector<std::string>{Item(sim.Ports()[1]), rows[named + 1][1], "-", "-", "rw", "-"}));
  EXPECT_EQ(rows[named + 2], (std::vector<std::string>{missing, "no", "-", "-", "missing", "-"}));
  EXPECT_EQ(dir.Read("io_debug.txt"), "an earlier run's trace\r\n") << "ports touches no trace";

  const RunResult json = Ctl(dir, {"ports", "--json"}, ports);
  ASSERT_EQ(json.ExitCode, 0) << json.Err;
  EXPECT_EQ(json.Out.front(), '[');
  EXPECT_EQ(json.Out.substr(json.Out.size() - 2), "]\n");
  EXPECT_TRUE(Contains(
      json.Out, "{\"port\":\"" + Item(sim.Ports()[1]) +
                    "\",\"selected\":false,\"by_id\":null,\"driver\":null,\"access\":\"rw\",\"latency_ms\":null}"))
      << json.Out;
  EXPECT_TRUE(
      Contains(json.Out,
               "{\"port\":\"" + missing +
                   "\",\"selected\":false,\"by_id\":null,\"driver\":null,\"access\":\"missing\",\"latency_ms\":null}]"))
      << json.Out;

  const RunResult wrong = Ctl(dir, {"ports", "--csv"}, ports);
  EXPECT_EQ(wrong.ExitCode, 2);
  EXPECT_TRUE(Contains(wrong.Err, "ports: unknown option --csv")) << wrong.Err;
}

// Without --port a command takes the port the window selects; with none selected it says so.
TEST(CtlPorts, NoPortGivenAndNoneSelectedSaysToPassPort) {
  TempDir dir;
  const RunResult ports = Ctl(dir, {"ports"}, "");
  ASSERT_EQ(ports.ExitCode, 0) << ports.Err;
  for (const auto& row : Rows(ports.Out))
    if (row.size() > 1 && row[1] == "yes") GTEST_SKIP() << "this machine has a port the window selects: " << row[0];
  const RunResult r = Ctl(dir, {"poll"}, "");
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_TRUE(Contains(r.Err, "mv90ctl: no port is known")) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "Pass --port PORT; 'mv90ctl ports' lists the ports. Nothing was sent.")) << r.Err;
  EXPECT_FALSE(Contains(r.Err, "List index")) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_FALSE(std::ifstream(dir.Path() + "/io_debug.txt")) << "no trace made";
}

// The port list shows it denied, and its error box is followed by the fix.
TEST(CtlPorts, PortThisUserMayNotOpenIsDeniedWithTheFix) {
  if (e2e::Run(AsOrdinaryUser(CtlArgv({"--help"})), "/", {}).ExitCode != 0)
    GTEST_SKIP() << "user nobody cannot run " << MV90CTL_PATH;
  TempDir dir;
  const std::string locked = LockedFile(dir);
  const RunResult listed = e2e::Run(AsOrdinaryUser(CtlArgv({"ports"})), dir.Path(), CtlEnvironment(locked));
  ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
  const auto rows = Rows(listed.Out);
  ASSERT_EQ(rows.back().size(), 6u) << listed.Out;
  EXPECT_EQ(rows.back()[0], locked) << listed.Out;
  EXPECT_EQ(rows.back()[4], "denied") << listed.Out;

  const RunResult r =
      e2e::Run(AsOrdinaryUser(CtlArgv({"--port", locked, "--address", "1", "poll"})), dir.Path(), CtlEnvironment(""));
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_TRUE(Contains(r.Err, kPortBox +
                                  std::string("Нет прав на доступ к порту: добавьте пользователя в группу dialout "
                                              "(sudo usermod -aG dialout $USER) и войдите в систему заново.\n"
                                              "mv90ctl: ") +
                                  locked +
                                  ": permission denied: this user may not open the port; add the user to the group "
                                  "of the serial ports with 'sudo usermod -aG dialout $USER', then log in again\n"))
      << r.Err;
  EXPECT_EQ(r.Out, "");
}

// Waits until the program polling in dir has written frames to its trace.
bool Polling(const TempDir& dir) {
  // The steady clock keeps the ten-second limit right when the system time is changed. At the
  // limit the function returns false, so a holder that never starts fails the test and does not
  // hang it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Contains(dir.Read("io_debug.txt"), "<-- ")) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// As a user who is not root (root passes TIOCEXCL, so a test run as root would never see it):
// an mv90ctl killed with SIGKILL while it polls leaves the port free for the next run, though
// the simulator keeps the pseudo-terminal open.
TEST(CtlPortErrors, AProgramKilledWhileItPollsLeavesThePortFree) {
  if (e2e::Run(AsOrdinaryUser(CtlArgv({"--help"})), "/", {}).ExitCode != 0)
    GTEST_SKIP() << "user nobody cannot run " << MV90CTL_PATH;
  SimProcess sim({"--device", "K:1:1"});
  const std::string port = sim.Ports()[0];
  if (geteuid() == 0) {
    ASSERT_EQ(chown(port.c_str(), 65534, 65534), 0) << "the port is nobody's to open";
  }
  TempDir killedDir;
  chmod(killedDir.Path().c_str(), 0777);
  Background killed(AsOrdinaryUser(CtlArgv({"--port", port, "--address", "1", "poll", "--passes", "1000"})),
                    killedDir.Path(), CtlEnvironment(""));
  ASSERT_TRUE(Polling(killedDir)) << "the first mv90ctl does not poll";
  killed.Signal(SIGKILL);
  EXPECT_EQ(killed.Wait().ExitCode, -1) << "killed, not ended";
  // The reply the simulator was sending when the holder died ends on the line meanwhile, so
  // that the next run's identification does not read its tail.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  TempDir dir;
  chmod(dir.Path().c_str(), 0777);
  const RunResult r =
      e2e::Run(AsOrdinaryUser(CtlArgv({"--port", port, "--address", "1", "poll"})), dir.Path(), CtlEnvironment(""));
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasLine(r.Out, "Label1\tВатт-варметр MV94, версия 1")) << r.Out;
}

TEST(CtlPortErrors, ErrorBoxIsFollowedByTheCause) {
  SimProcess sim({"--device", "K:1:1"});
  TempDir holderDir;
  Background holder(CtlArgv({"--port", sim.Ports()[0], "--address", "1", "poll", "--passes", "1000"}), holderDir.Path(),
                    CtlEnvironment(""));
  ASSERT_TRUE(Polling(holderDir)) << "the first mv90ctl does not poll";
  const struct {
    const char* Name;
    std::vector<std::string> Argv;
    std::string Cause;
  } cases[] = {
      {"missing", CtlArgv({"--port", "/dev/mv90-no-such-port", "poll"}),
       "Нет такого порта.\nmv90ctl: mv90-no-such-port: no such port ('mv90ctl ports' lists the ports there are)\n"},
      {"held by another mv90ctl", CtlArgv({"--port", sim.Ports()[0], "--address", "1", "search"}),
       "Порт занят другой программой.\nmv90ctl: " + Item(sim.Ports()[0]) +
           ": busy: held by another program (the port is opened exclusively); end that program first\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir work;
    const RunResult r = e2e::Run(c.Argv, work.Path(), CtlEnvironment(""));
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(Contains(r.Err, kPortBox + c.Cause)) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
  holder.Signal(SIGTERM);
  const RunResult held = holder.Wait();
  EXPECT_EQ(held.ExitCode, 128 + SIGTERM);
  EXPECT_TRUE(HasLine(held.Out, "Label1\tВатт-варметр MV94, версия 1")) << "the holder polled on undisturbed";
}

}  // namespace
