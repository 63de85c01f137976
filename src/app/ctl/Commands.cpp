#include "app/ctl/Commands.h"

#include <stdexcept>
#include <vector>

#include "platform/TerminationSignal.h"

namespace app {

namespace {

const char* const kUsageHead =
    "Usage: mv90ctl [--port PORT] [--baud N] [--address N] [--protocol ft12|modbus] [--timeout S]\n"
    "               [--pcap FILE] [--trace FILE] [--reply-timeout MS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Runs the mv90cfg program without a window, for scripted commissioning. The options select\n"
    "the port, baud rate, address and protocol in the main window (default: the window's own\n"
    "start values: 19200 baud, address 0, FT1.2, and its port list, which includes MV90_PORTS).\n"
    "PORT is a name as the port list shows it (COM3 on Windows, ttyUSB0 on Linux) or a path.\n"
    "--timeout ends the command unfinished after S seconds (exit 1). Without it a poll has 30\n"
    "seconds for each pass asked for, from the end of the identification; the other commands\n"
    "have no limit.\n"
    "--pcap also records every frame sent and received in FILE, a pcap capture of link type\n"
    "RTAC serial (250), which carries the direction; tell Wireshark the protocol with Decode As\n"
    "(tshark -d rtacser.data,iec60870_101 for FT1.2, -d rtacser.data,mbrtu for Modbus RTU).\n"
    "--trace writes the trace to FILE in place of io_debug.txt in the working directory, in the\n"
    "same format, held by this run alone, kept as FILE.1 (FILE.1.txt for a FILE.txt) when full:\n"
    "for a run beside the window, or beside another mv90ctl in the same folder.\n"
    "--reply-timeout waits up to MS milliseconds for the first byte of each reply (default: one\n"
    "reply timer period, 6 to 68 ms by baud rate), for adapters and radio links that answer late;\n"
    "a reply still ends at one period of silence once its bytes have begun.\n"
    "\n"
    "Commands:\n";

const char* const kUsageTail =
    "\n"
    "--help prints this text, --version the version and the licence.\n"
    "Message boxes go to standard error with their caption and text; the error box of a port\n"
    "that cannot be opened is followed by a line naming the cause (no such port, permission\n"
    "denied, busy) and what to do. The trace file io_debug.txt is written in the working\n"
    "directory as the window writes it (or FILE of --trace); a command whose arguments are\n"
    "refused ends before it is touched. SIGINT and SIGTERM end a command as the window's Exit\n"
    "does: what was read so far is printed.\n"
    "Exit codes: 0 the command did what was asked; 1 the instrument did not answer what was\n"
    "needed (no device found, a poll short of its passes, the time-out); 2 a usage error, a\n"
    "value or request the program refused, or an error box (port, file or trace file error);\n"
    "128 + N after signal N.\n";

const CtlCommand* const kCommands[] = {&PollCommand,      &SearchCommand, &SetCommand,      &TextCommand,
                                       &CalibrateCommand, &AdcCommand,    &SnapshotCommand, &DiscoverCommand,
                                       &ServeCommand,     &ConfigCommand, &SiteCommand};

#ifdef MV90_WITH_PNG
const std::vector<const CtlTool*> kTools = {&PortsTool, &DecodeTool, &PlotTool};
const char* const kLeftOut = "";
#else
const std::vector<const CtlTool*> kTools = {&PortsTool, &DecodeTool};
const char* const kLeftOut =
    "  plot\n"
    "      Not in this build: drawing a log as a PNG picture needs libpng, which this build has\n"
    "      not (the Windows build); draw it with the Linux mv90ctl.\n";
#endif

// SIGINT and SIGTERM end the command as the window's Exit ends the program.
void ArmSignals(CtlSession& s) {
  // The condition is tested by the backend, and the exception thrown from its action unwinds
  // through the running command, which can catch it to print what it has. By the exit codes in the
  // usage text, SIGTERM (15) ends with 143.
  s.Backend.When([] { return platform::TerminationSignal() != 0; },
                 [] {
                   const int signal = platform::TerminationSignal();
                   throw CtlInterrupt{ExitSignalBase + signal, "ended by signal " + std::to_string(signal)};
                 });
}

const CtlCommand& FindCommand(const std::string& name) {
  for (const CtlCommand* command : kCommands)
    if (name == command->Name) return *command;
  throw std::invalid_argument("unknown command " + name);
}

}  // namespace

std::string CtlUsage() {
  std::string text = kUsageHead;
  for (const CtlCommand* command : kCommands) text += command->Usage;
  for (const CtlTool* tool : kTools) text += tool->Usage;
  return text + kLeftOut + kUsageTail;
}

const CtlTool* FindTool(const std::string& name) {
  for (const CtlTool* tool : kTools)
    if (name == tool->Name) return tool;
  return nullptr;
}

void CheckCommand(const CtlOptions& options) { FindCommand(options.Command).Check(options); }

int RunCommand(CtlSession& session, const CtlOptions& options) {
  const CtlCommand& command = FindCommand(options.Command);
  ArmSignals(session);
  const std::string& c = options.Command;
  if (options.TimeoutS && c != "poll") ArmTimeout(session, *options.TimeoutS, [c] { return "the " + c + " command"; });
  return command.Run(session, options);
}

}  // namespace app
