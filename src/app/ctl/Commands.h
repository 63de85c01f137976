// The commands of mv90ctl: each drives the program's own window and dialogs headless, as a
// user would, and returns the exit code.
#pragma once

#include "app/ctl/CtlOptions.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace app {

struct CtlSession {
  ui::Application& App;
  ui::HeadlessBackend& Backend;
  shell::TFormMain& Form;
  bool ErrorShown = false;  // the error box appeared (a port or conversion error)
  int MessageBoxes = 0;
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitNoAnswer = 1;
inline constexpr int ExitUsage = 2;

// Throws std::invalid_argument for a command or arguments that are wrong.
int RunCommand(CtlSession& session, const CtlOptions& options);

}  // namespace app
