// The commands of mv90ctl: each drives the program's own window and dialogs headless, as a
// user would, and returns the exit code. Each command's file defines its entry of the table.
#pragma once

#include <string>

#include "app/ctl/CtlOptions.h"
#include "app/ctl/CtlSession.h"

namespace app {

struct CtlCommand {
  const char* Name;
  const char* Usage;  // its lines of the help text
  // Checks every argument without the window: std::invalid_argument for one that is wrong.
  void (*Check)(const CtlOptions&);
  int (*Run)(CtlSession&, const CtlOptions&);
};

extern const CtlCommand PollCommand;
extern const CtlCommand SearchCommand;
extern const CtlCommand SetCommand;
extern const CtlCommand TextCommand;
extern const CtlCommand CalibrateCommand;
extern const CtlCommand AdcCommand;
extern const CtlCommand SnapshotCommand;
extern const CtlCommand DiscoverCommand;
extern const CtlCommand ConfigCommand;
extern const CtlCommand SiteCommand;
extern const CtlCommand ServeCommand;  // Linux only; the Windows build says so

// A command that needs neither the window nor a port. It runs before the main window is made,
// which would start a new trace file. Each tool's file defines its entry.
struct CtlTool {
  const char* Name;
  const char* Usage;  // its lines of the help text
  int (*Run)(const CtlOptions&);
};

extern const CtlTool PortsTool;
extern const CtlTool DecodeTool;
// Built where libpng is (not on Windows, which Debian has no MinGW libpng for).
extern const CtlTool PlotTool;

// The tool of that name, or nullptr.
const CtlTool* FindTool(const std::string& name);

// Throws std::invalid_argument for a command or arguments that are wrong. Run before the main
// window is made, so that a refused argument leaves the trace of the run before as it was.
void CheckCommand(const CtlOptions& options);

// Throws std::invalid_argument for a command or arguments that are wrong, before anything
// is sent; CtlInterrupt when the command ends unfinished.
int RunCommand(CtlSession& session, const CtlOptions& options);

// The text of --help.
std::string CtlUsage();

}  // namespace app
