// mv90cfg: the program in its FLTK window on the Linux desktop.
#include <cstdlib>
#include <iostream>

#include "dialogs/ProgramDialogs.h"
#include "link/MainState.h"
#include "platform/Clock.h"
#include "platform/SystemPorts.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/fltk/FltkBackend.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::cerr << "mv90cfg: no display to open the window on (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display: xvfb-run -a mv90cfg\n"
                 "Without a window, mv90ctl runs the same program from the command line.\n";
    return 2;
  }
  platform::RealClock clock;
  ui::FltkBackend backend(clock);
  ui::Application app(clock, backend);
  serial::MainState state;
  const auto opener = platform::MakeSystemPortOpener(clock);
  shell::TFormMain form(app, {state, *opener, [] { return platform::ListSystemPorts(); }});
  dialogs::ProgramDialogs dialogs(form);
  form.SetDialogs(&dialogs);
  app.Run(form);
  return 0;
}
