// The application: the one message loop, processing of pending messages on demand, modal
// runs, message boxes and the error box for exceptions that leave a handler.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "ui/Backend.h"
#include "ui/Form.h"

namespace ui {

class Timer;
class ApplicationEvents;

class Application {
 public:
  Application(platform::Clock& clock, Backend& backend);
  ~Application();

  std::string Title = "mv90cfg";
  platform::Clock& Clock() const { return clock_; }
  Backend& GetBackend() const { return backend_; }

  // Delivers everything pending (input, due timer ticks) and returns; never waits.
  void ProcessMessages();
  // Waits without spinning for the next input or timer deadline, then processes messages.
  void HandleMessage();
  // Shows the main form and runs the loop until the application terminates.
  void Run(Form& mainForm);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  Form* MainForm() const { return mainForm_; }
  // The form whose closing ends the application (Run sets it too).
  void SetMainForm(Form& form) { mainForm_ = &form; }
  // The innermost form in a modal run, or nullptr.
  Form* ModalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

  ModalResult MessageBox(const std::string& text, const std::string& caption,
                         MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);
  // The standard error box: the text with a full stop added unless it ends in
  // punctuation, the application title as caption, an error icon and OK.
  void ShowException(const std::exception& error);
  // Runs a handler; an exception leaving it is shown in the error box.
  template <class F>
  void Dispatch(F&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowException(error);
    }
  }
  // Shows a new form modally; a form that closes with the close action free is destroyed.
  ModalResult ShowModal(std::unique_ptr<Form> form);

  // Input from the backend: a key pressed while the form is active, with the control that
  // has the focus. Short-cut hooks see it first, then the form when its key preview is on;
  // then Enter clicks the focused button, or the default button when the focus is not on a
  // button, and Esc the cancel button. True when the key goes no further.
  bool KeyDown(Form& form, uint16_t key, int shift, Control* focused = nullptr);
  // Whether user input may reach this form now (a modal form disables the others).
  bool AcceptsInput(const Control& control) const;

  // Bookkeeping for the model's own classes.
  void AddTimer(Timer* timer);
  void RemoveTimer(Timer* timer);
  int64_t NextTimerDueUs() const;
  void AddShortCutHook(ApplicationEvents* hook);
  void RemoveShortCutHook(ApplicationEvents* hook);
  void BeginModal(Form& form);
  void EndModal(Form& form);

 private:
  void DeliverDueTimers();
  bool RunShortCutHooks(uint16_t key, int shift);

  platform::Clock& clock_;
  Backend& backend_;
  bool terminated_ = false;
  Form* mainForm_ = nullptr;
  std::vector<Form*> modalStack_;
  std::vector<Timer*> timers_;
  std::vector<ApplicationEvents*> hooks_;
  std::vector<std::unique_ptr<Form>> keptForms_;
};

}  // namespace ui
