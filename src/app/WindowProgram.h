// The program in a window, the same on every desktop: the main form over the system's serial
// ports, with its dialogs, run on the given backend until the main form closes.
#pragma once

#include "platform/Clock.h"
#include "ui/Backend.h"

namespace app {

int RunWindowProgram(platform::Clock& clock, ui::Backend& backend);

}  // namespace app
