/*
 * Runs the message loop on top of a backend that supplies input and the blocking wait. Each turn
 * of the loop waits for input or the nearest timer deadline, lets the backend feed input into the
 * model, then fires the timers that are due. Timers, short-cut hooks and modal forms are
 * registered as plain pointers that the application does not own, so each must be removed before
 * it is destroyed.
 */
#include "ui/Application.h"

#include <algorithm>
#include <climits>

#include "ui/Dialogs.h"
#include "ui/Timer.h"

namespace ui {

Application::Application(platform::Clock& clock, Backend& backend) : clock_(clock), backend_(backend) {}

Application::~Application() = default;

void Application::ProcessMessages() {
  backend_.PumpInput(*this);
  DeliverDueTimers();
}

void Application::HandleMessage() {
  backend_.WaitForInput(*this, NextTimerDueUs());
  ProcessMessages();
}

void Application::Run(Form& mainForm) {
  mainForm_ = &mainForm;
  backend_.ShowForm(mainForm);
  while (!terminated_) HandleMessage();
}

ModalResult Application::MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon) {
  return backend_.ShowMessageBox(*this, {text, caption, buttons, icon});
}

void Application::ShowException(const std::exception& error) {
  std::string text = error.what();
  // The empty test must come first, because back() needs at least one character. "Port busy"
  // becomes "Port busy.", while "Port busy!" stays as it is.
  if (text.empty() || std::string_view(".!?;:,").find(text.back()) == std::string_view::npos) text += ".";
  MessageBox(text, Title, MessageButtons::Ok, MessageIcon::Error);
}

ModalResult Application::ShowModal(std::unique_ptr<Form> form) {
  const ModalResult result = form->ShowModal();
  // A form closed with any other action is kept until the application is destroyed, so pointers to
  // it remain valid after the modal run.
  if (form->LastCloseAction() != CloseAction::Free) keptForms_.push_back(std::move(form));
  return result;
}

bool Application::RunShortCutHooks(uint16_t key, int shift) {
  bool handled = false;
  const auto hooks = hooks_;
  for (ApplicationEvents* hook : hooks)
    if (!handled && hook->OnShortCut) hook->OnShortCut(key, shift, handled);
  return handled;
}

// Returns true for a form that may not take input as well, so the key is swallowed rather than
// passed on.
bool Application::KeyDown(Form& form, uint16_t key, int shift, Control* focused) {
  if (!AcceptsInput(form) || RunShortCutHooks(key, shift)) return true;
  if (form.KeyPreview && form.OnKeyDown) form.OnKeyDown(key, shift);
  if (key == 0) return true;
  if (shift & (ShiftAlt | ShiftCtrl)) return false;
  if (key == VK_RETURN) {
    auto* focusedButton = dynamic_cast<Button*>(focused);
    // A hidden or disabled button does not count as focused, and Enter then goes to the default
    // button.
    if (focusedButton && !(focusedButton->Showing() && focusedButton->Enabled())) focusedButton = nullptr;
    if (Button* b = focusedButton ? focusedButton : form.DefaultButton()) b->Click();
    return true;
  }
  if (key == VK_ESCAPE) {
    if (Button* b = form.CancelButton()) b->Click();
    return true;
  }
  return false;
}

bool Application::AcceptsInput(const Control& control) const {
  auto* form = const_cast<Control&>(control).OwnerForm();
  if (!form || !control.Showing() || !control.Enabled()) return false;
  return modalStack_.empty() || modalStack_.back() == form;
}

void Application::AddTimer(Timer* timer) { timers_.push_back(timer); }
void Application::RemoveTimer(Timer* timer) { std::erase(timers_, timer); }
void Application::AddShortCutHook(ApplicationEvents* hook) { hooks_.push_back(hook); }
void Application::RemoveShortCutHook(ApplicationEvents* hook) { std::erase(hooks_, hook); }
void Application::BeginModal(Form& form) { modalStack_.push_back(&form); }
void Application::EndModal(Form& form) { std::erase(modalStack_, &form); }

// INT64_MAX means that no timer is running, which the backend's wait takes as no deadline.
int64_t Application::NextTimerDueUs() const {
  int64_t next = INT64_MAX;
  for (const Timer* t : timers_)
    if (t->Enabled() && t->Interval() > 0) next = std::min(next, t->DueUs());
  return next;
}

void Application::DeliverDueTimers() {
  const auto timers = timers_;
  for (Timer* t : timers) {
    // An earlier handler in this pass may have removed this timer, and perhaps destroyed it, so
    // the copied pointer is looked up in the live list before it is used.
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (t->TakeDueTick(clock_.NowUs()) && t->OnTimer) Dispatch(t->OnTimer);
  }
}

}  // namespace ui
