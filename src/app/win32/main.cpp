// mv90cfg.exe: the program in its window on the Windows desktop.
#include "app/WindowProgram.h"
#include "platform/Clock.h"
#include "ui/win32/Win32Backend.h"

int main() {
  platform::RealClock clock;
  ui::Win32Backend backend(clock);
  return app::RunWindowProgram(clock, backend);
}
