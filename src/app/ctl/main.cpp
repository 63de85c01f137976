// mv90ctl: the program without a window, for scripted commissioning and end-to-end tests.
#include <iostream>
#include <string>
#include <vector>

#include "app/ctl/CtlOptions.h"
#include "link/MainState.h"
#include "platform/Clock.h"
#include "platform/PortList.h"
#include "platform/PosixSerialPort.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

void PrintMessageBox(const ui::MessageBoxSpec& box) {
  std::string text;
  for (char c : box.Text)
    if (c != '\r') text.push_back(c);
  std::cerr << "[" << box.Caption << "]\n" << text << "\n";
}

void SelectConnection(shell::TFormMain& form, const app::CtlOptions& o) {
  if (o.Port) {
    auto& ports = form.ComboBoxNumCom;
    int index = -1;
    for (size_t i = 0; i < ports.Items().size(); ++i)
      if (ports.Items()[i] == *o.Port) index = int(i);
    if (index < 0) {
      ports.AddItem(*o.Port);
      index = int(ports.Items().size()) - 1;
    }
    ports.SetItemIndex(index);
  }
  if (o.Baud) form.ComboBoxBaudRate.SetItemIndex(int(std::find(form.ComboBoxBaudRate.Items().begin(),
                                                                form.ComboBoxBaudRate.Items().end(),
                                                                std::to_string(*o.Baud)) -
                                                      form.ComboBoxBaudRate.Items().begin()));
  if (o.Address) form.SpinEditAdr.SetValue(*o.Address);
  if (o.Protocol) form.ComboBoxProtocol.SetItemIndex(*o.Protocol == "ft12" ? 0 : 1);
}

void PrintPanel(shell::TFormMain& form) {
  std::cout << form.Label1.Name() << "\t" << form.Label1.Caption() << "\n";
  for (ui::Edit* box : form.ValueBoxes())
    if (box->Showing()) std::cout << box->Name() << "\t" << box->Text() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  app::CtlOptions options;
  try {
    options = app::ParseCtlOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "mv90ctl: " << e.what() << "\nTry 'mv90ctl --help'.\n";
    return 2;
  }
  if (options.Help) {
    std::cout << app::CtlUsage;
    return 0;
  }

  platform::RealClock clock;
  ui::HeadlessBackend backend(clock);
  ui::Application application(clock, backend);
  bool errorShown = false;
  backend.OnMessageBox = [&](const ui::MessageBoxSpec& box) {
    PrintMessageBox(box);
    errorShown |= box.Icon == ui::MessageIcon::Error;
  };
  serial::MainState state;
  platform::PosixPortOpener opener;
  shell::TFormMain form(application, {state, opener, [] { return platform::ListLinuxPorts(); }, nullptr});
  application.SetMainForm(form);
  SelectConnection(form, options);

  backend.When([&] { return state.PollPasses >= uint32_t(options.Passes); }, [&] { form.SpeedButtonStop.Click(); });
  application.Dispatch([&] { form.SpeedButtonStart.Click(); });
  if (errorShown) return 2;
  PrintPanel(form);
  return form.Label1.Caption() == shell::TFormMain::NotFoundText ? 1 : 0;
}
