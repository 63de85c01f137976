// mv90cfg.exe: the program in its window on the Windows desktop.
#include <iostream>

#include "app/VersionText.h"
#include "app/WindowProgram.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "ui/win32/Win32Backend.h"

int main(int argc, char** argv) {
  if (app::AsksForVersion(platform::CommandLineArguments(argc, argv))) {
    platform::UseParentConsole();
    const platform::ConsoleText console;
    std::cout << app::VersionText("mv90cfg");
    return 0;
  }
  platform::RealClock clock;
  ui::Win32Backend backend(clock);
  return app::RunWindowProgram(clock, backend);
}
