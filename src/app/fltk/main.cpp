// mv90cfg: the program in its FLTK window on the Linux desktop.
#include <cstdlib>
#include <iostream>

#include "app/WindowProgram.h"
#include "platform/Clock.h"
#include "ui/fltk/FltkBackend.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  // Checked before the backend is made, so a missing display ends in a readable message; an empty
  // DISPLAY counts as missing.
  if (!display || !*display) {
    std::cerr << "mv90cfg: no display to open the window on (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display: xvfb-run -a mv90cfg\n"
                 "Without a window, mv90ctl runs the same program from the command line.\n";
    return 2;
  }
  // Declared before the backend that takes it, and so destroyed after it.
  platform::RealClock clock;
  ui::FltkBackend backend(clock);
  return app::RunWindowProgram(clock, backend);
}
