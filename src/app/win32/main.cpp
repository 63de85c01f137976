// mv90cfg.exe: the program in its window on the Windows desktop.
#include "dialogs/ProgramDialogs.h"
#include "link/MainState.h"
#include "platform/Clock.h"
#include "platform/SystemPorts.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/win32/Win32Backend.h"

int main() {
  platform::RealClock clock;
  ui::Win32Backend backend(clock);
  ui::Application app(clock, backend);
  serial::MainState state;
  const auto opener = platform::MakeSystemPortOpener(clock);
  shell::TFormMain form(app, {state, *opener, [] { return platform::ListSystemPorts(); }});
  dialogs::ProgramDialogs dialogs(form);
  form.SetDialogs(&dialogs);
  app.Run(form);
  return 0;
}
