// mv90cfg: the program in its FLTK window on the Linux desktop.
#include <cstdlib>
#include <iostream>

#include "app/VersionText.h"
#include "app/WindowProgram.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "ui/fltk/FltkBackend.h"

int main(int argc, char** argv) {
  // Answered before the display is looked for: a version needs no window.
  if (app::AsksForVersion(platform::CommandLineArguments(argc, argv))) {
    std::cout << app::VersionText("mv90cfg");
    return 0;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::cerr << "mv90cfg: no display to open the window on (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display: xvfb-run -a mv90cfg\n"
                 "Without a window, mv90ctl runs the same program from the command line.\n";
    return 2;
  }
  platform::RealClock clock;
  ui::FltkBackend backend(clock);
  return app::RunWindowProgram(clock, backend);
}
