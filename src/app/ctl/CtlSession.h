// What every command of mv90ctl works with: the program's own window and dialogs, driven
// headless as a user would, and the helpers that drive them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "shell/FormMain.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace app {

// What the message boxes shown so far told.
struct CtlReport {
  int MessageBoxes = 0;
  bool ErrorShown = false;  // the error box appeared (a port, conversion, file or trace file error)
  bool PortLost = false;    // one of them said the open port vanished
};

struct CtlSession {
  ui::Application& App;
  ui::HeadlessBackend& Backend;
  shell::TFormMain& Form;
  CtlReport& Report;
  // Prints what the command has read so far, when it ends unfinished.
  std::function<void()> PrintSoFar;
  // Runs once the exit code is known, however the command ended, and returns the exit code
  // to end with (the commissioning record is written here); none by default.
  std::function<int(int)> AtExit = {};
  std::string PortAsTyped = {};                  // --port as given; empty without it
  const platform::PortOpener* Opener = nullptr;  // what opens the ports; none in some tests
};

// Ends a command unfinished (its time-out, a signal, a report file it cannot open): thrown through
// every handler on the stack. Not a std::exception, so no handler's error box takes it.
struct CtlInterrupt {
  int ExitCode;
  std::string Message;
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitNoAnswer = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitSignalBase = 128;

int IndexOf(const std::vector<std::string>& items, const std::string& item);

// A click as the user's would be: an error leaving the handler is shown in the error box.
void ClickAsUser(CtlSession& s, ui::Button& button);

// Runs action on the dialog of type TForm once it is the modal form. However the action
// ends, the dialog does not stay open waiting for input that never comes.
template <class TForm, class Action>
void WhenShown(CtlSession& s, Action action) {
  s.Backend.When([&s] { return dynamic_cast<TForm*>(s.App.ModalForm()) != nullptr; },
                 [&s, action] {
                   auto& form = *dynamic_cast<TForm*>(s.App.ModalForm());
                   s.App.Dispatch([&] { action(form); });
                   if (form.GetModalResult() == ui::ModalResult::None) form.Close();
                 });
}

// Types text into an edit box key by key, as the user would; false when the box refused a key.
bool TypeText(CtlSession& s, ui::Edit& edit, const std::string& text);

// A number of the command line, with a decimal point or comma, as the dialogs take it (with the
// comma); std::invalid_argument naming the option when it is no number.
std::string DialogNumber(const std::string& option, const std::string& value);

void PrintBoxes(const std::vector<ui::Edit*>& boxes);
// The model line and every visible box of the main window.
void PrintPanel(CtlSession& s);
void PrintLines(const ui::Memo& memo);

// Ends the command unfinished at its time-out; what names what it waited for.
void ArmTimeout(CtlSession& s, int seconds, std::function<std::string()> what);

// The identification request at the main window's selections, to learn the type.
bool Identify(CtlSession& s);

// A text printed on one line: a control character as \t, \n, \r or \xHH, a backslash as \\.
std::string EscapeControls(const std::string& text);

}  // namespace app
