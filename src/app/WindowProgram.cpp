#include "app/WindowProgram.h"

#include "dialogs/ProgramDialogs.h"
#include "link/MainState.h"
#include "platform/SystemPorts.h"
#include "shell/FormMain.h"
#include "ui/Application.h"

namespace app {

int RunWindowProgram(platform::Clock& clock, ui::Backend& backend) {
  ui::Application app(clock, backend);
  serial::MainState state;
  const auto opener = platform::MakeSystemPortOpener(clock);
  shell::TFormMain form(app, {state, *opener, [] { return platform::ListSystemPorts(); }});
  dialogs::ProgramDialogs dialogs(form, true);
  form.SetDialogs(&dialogs);
  app.Run(form);
  return 0;
}

}  // namespace app
