// The commands of mv90ctl: each drives the program's own window and dialogs headless, as a
// user would, and returns the exit code.
#pragma once

#include <functional>
#include <string>

#include "app/ctl/CtlOptions.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace app {

// What the message boxes shown so far told.
struct CtlReport {
  int MessageBoxes = 0;
  bool ErrorShown = false;  // the error box appeared (a port, conversion, file or trace file error)
};

struct CtlSession {
  ui::Application& App;
  ui::HeadlessBackend& Backend;
  shell::TFormMain& Form;
  CtlReport& Report;
  // Prints what the command has read so far, when it ends unfinished.
  std::function<void()> PrintSoFar;
};

// Ends a command unfinished (its time-out, a signal): thrown from the message loop through
// every handler on the stack. Not a std::exception, so no handler's error box takes it.
struct CtlInterrupt {
  int ExitCode;
  std::string Message;
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitNoAnswer = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitSignalBase = 128;

// Throws std::invalid_argument for a command or arguments that are wrong, before anything
// is sent; CtlInterrupt when the command ends unfinished.
int RunCommand(CtlSession& session, const CtlOptions& options);

// A text printed on one line: a control character as \t, \n, \r or \xHH, a backslash as \\.
std::string EscapeControls(const std::string& text);

}  // namespace app
