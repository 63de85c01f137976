// mv90ctl: the program without a window, for scripted commissioning and end-to-end tests.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/VersionText.h"
#include "app/ctl/Commands.h"
#include "app/ctl/CtlOptions.h"
#include "app/ctl/PortOpenCause.h"
#include "dialogs/ProgramDialogs.h"
#include "link/MainState.h"
#include "link/PcapFile.h"
#include "link/PortErrorText.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/PortList.h"
#include "platform/SystemPorts.h"
#include "platform/TerminationSignal.h"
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
    ui::ComboBox& ports = form.ComboBoxNumCom;
    const std::string item = platform::PortItemName(*o.Port);
    int index = -1;
    for (size_t i = 0; i < ports.Items().size(); ++i)
      if (ports.Items()[i] == item) index = int(i);
    if (index < 0) {
      ports.AddItem(item);
      index = int(ports.Items().size()) - 1;
    }
    ports.SetItemIndex(index);
  }
  if (o.Baud) {
    const auto& items = form.ComboBoxBaudRate.Items();
    form.ComboBoxBaudRate.SetItemIndex(
        int(std::find(items.begin(), items.end(), std::to_string(*o.Baud)) - items.begin()));
  }
  if (o.Address) form.SpinEditAdr.SetValue(*o.Address);
  if (o.Protocol) form.ComboBoxProtocol.SetItemIndex(*o.Protocol == "ft12" ? 0 : 1);
  if (o.ReplyTimeoutMs) form.Link().SetFirstByteWaitMs(*o.ReplyTimeoutMs);
}

int Usage(const std::string& message) {
  std::cerr << "mv90ctl: " << message << "\nTry 'mv90ctl --help'.\n";
  return app::ExitUsage;
}

// The exit of a run that showed the error box: 1 when it said the port vanished (as for a
// device that stops answering), else 2.
int ErrorExit(const app::CtlSession& session) { return session.Report.PortLost ? app::ExitNoAnswer : app::ExitUsage; }

// Runs the command; an error box shown on the way makes the exit non-zero whatever the
// command returned.
int RunCaught(app::CtlSession& session, const app::CtlOptions& options) {
  try {
    const int code = app::RunCommand(session, options);
    return session.Report.ErrorShown ? ErrorExit(session) : code;
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  } catch (const app::CtlInterrupt& interrupt) {
    // As Exit ends the window: the exchange stopped, the port closed, what was read shown.
    session.Form.StopRule();
    if (session.PrintSoFar) session.PrintSoFar();
    std::cerr << "mv90ctl: " << options.Command << ": " << interrupt.Message << "\n";
    return interrupt.ExitCode;
  } catch (const ui::HeadlessStall& stall) {
    std::cerr << "mv90ctl: " << options.Command << ": internal error: " << stall.What << "\n";
    return app::ExitUsage;
  } catch (const serial::PortLost& lost) {
    session.App.ShowException(lost);
    if (session.PrintSoFar) session.PrintSoFar();
    return ErrorExit(session);
  } catch (const std::exception& e) {
    session.App.ShowException(e);
    return ErrorExit(session);
  }
}

int Run(app::CtlSession& session, const app::CtlOptions& options) {
  const int code = RunCaught(session, options);
  return session.AtExit ? session.AtExit(code) : code;
}

int RunTool(const app::CtlTool& tool, const app::CtlOptions& options) {
  try {
    return tool.Run(options);
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
}

// The capture file of --pcap, made before the trace; false when it cannot be made.
bool CreateCapture(serial::PcapFile& capture, const std::string& path) {
  try {
    capture.Create(path);
  } catch (const std::exception& e) {
    std::cerr << "mv90ctl: --pcap: " << e.what() << "; nothing was sent\n";
    return false;
  }
  return true;
}

// A command needs a port: the one given, or the one the window starts with.
bool PortKnown(const app::CtlOptions& options) {
  if (options.Port) return true;
  const platform::PortChoice ports = platform::ListSystemPorts();
  if (ports.Selected >= 0) return true;
  std::cerr << "mv90ctl: no port is known: --port was not given, and the window selects none (it starts\n"
               "with the second port of its list, and this machine lists "
            << ports.Items.size() << ").\nPass --port PORT; 'mv90ctl ports' lists the ports. Nothing was sent.\n";
  return false;
}

// A command on the program's own main window and dialogs, headless.
int RunOnTheWindow(const app::CtlOptions& options) {
  if (!PortKnown(options)) return app::ExitUsage;
  platform::CatchTerminationSignals();
  platform::RealClock clock;
  serial::PcapFile capture(clock);
  if (options.Pcap && !CreateCapture(capture, *options.Pcap)) return app::ExitUsage;
  ui::HeadlessBackend backend(clock);
  ui::Application application(clock, backend);
  const auto systemOpener = platform::MakeSystemPortOpener(clock);
  app::CauseKeepingOpener opener(*systemOpener);
  // Connected before the main window is made: its creation makes the trace file. The error
  // box of a port that cannot be opened is followed by the line that says why.
  app::CtlReport report;
  serial::MainState state;
  backend.OnMessageBox = [&report, &opener, &state](const ui::MessageBoxSpec& box) {
    PrintMessageBox(box);
    ++report.MessageBoxes;
    if (box.Icon != ui::MessageIcon::Error) return;
    report.ErrorShown = true;
    if (const auto cause = opener.TakeCauseLine()) std::cerr << *cause << "\n";
    if (state.PortLost && !report.PortLost) std::cerr << app::LostPortLine(opener.LastName()) << "\n";
    report.PortLost = report.PortLost || state.PortLost;
  };
  shell::TFormMain form(application, {state, opener, [] { return platform::ListSystemPorts(); }, nullptr,
                                      options.Trace.value_or(serial::TraceFile::FileName)});
  if (report.ErrorShown) {
    if (!form.TraceError().empty()) std::cerr << form.TraceError() << "\n";
    std::cerr << "mv90ctl: the trace cannot be written (the error above), so nothing was sent. One program at\n"
                 "a time writes a trace file: give this run its own with --trace FILE, or run it in another folder.\n";
    return app::ExitUsage;
  }
  if (options.Pcap) form.Trace().SetCapture(&capture);
  dialogs::ProgramDialogs dialogs(form);
  form.SetDialogs(&dialogs);
  application.SetMainForm(form);
  app::CtlSession session{application, backend, form, report, {}};
  session.PortAsTyped = options.Port.value_or("");
  session.Opener = &opener;
  SelectConnection(form, options);
  return Run(session, options);
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ConsoleText console;
  app::CtlOptions options;
  try {
    options = app::ParseCtlOptions(platform::CommandLineArguments(argc, argv));
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  if (options.Help) {
    std::cout << app::CtlUsage();
    return app::ExitOk;
  }
  if (options.Version) {
    std::cout << app::VersionText("mv90ctl");
    return app::ExitOk;
  }
  if (const app::CtlTool* tool = app::FindTool(options.Command)) return RunTool(*tool, options);
  try {
    app::CheckCommand(options);
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  return RunOnTheWindow(options);
}
