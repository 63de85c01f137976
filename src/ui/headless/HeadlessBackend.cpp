#include "ui/headless/HeadlessBackend.h"

#include <algorithm>
#include <climits>

#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Text.h"

namespace ui {

void HeadlessBackend::Post(std::function<void()> action) { PostAt(clock_.NowUs(), std::move(action)); }

void HeadlessBackend::PostAt(int64_t atUs, std::function<void()> action) {
  // upper_bound puts a new input after those with an equal time, so ties run in posting order:
  // with 5, 5 and 9 queued, another 5 lands just before the 9.
  auto at =
      std::upper_bound(inputs_.begin(), inputs_.end(), atUs, [](int64_t t, const Input& in) { return t < in.AtUs; });
  inputs_.insert(at, {atUs, std::move(action)});
}

void HeadlessBackend::Click(Button& button) {
  // The control is captured by reference here and in the calls below, so it must outlive the
  // queued action.
  Post([&button] {
    if (button.OwnerForm()->App().AcceptsInput(button)) button.Click();
  });
}

void HeadlessBackend::Click(SpeedButton& button) {
  Post([&button] {
    if (button.OwnerForm()->App().AcceptsInput(button)) button.Click();
  });
}

void HeadlessBackend::Select(ComboBox& combo, int index) {
  Post([&combo, index] {
    if (combo.OwnerForm()->App().AcceptsInput(combo)) combo.UserSelect(index);
  });
}

void HeadlessBackend::TypeInto(ComboBox& combo, const std::string& text) {
  Post([&combo, text] {
    if (combo.OwnerForm()->App().AcceptsInput(combo)) combo.UserType(text);
  });
}

void HeadlessBackend::SetValue(SpinEdit& spin, int value) {
  Post([&spin, value] {
    if (spin.OwnerForm()->App().AcceptsInput(spin)) spin.SetValue(value);
  });
}

void HeadlessBackend::Step(SpinEdit& spin, int delta) {
  Post([&spin, delta] {
    if (spin.OwnerForm()->App().AcceptsInput(spin)) spin.Step(delta);
  });
}

void HeadlessBackend::Type(TextField& field, const std::u16string& keys) {
  Post([&field, keys] {
    if (!field.OwnerForm()->App().AcceptsInput(field)) return;
    for (char16_t k : keys) field.TypeKey(k);
  });
}

void HeadlessBackend::Key(Form& form, uint16_t key, int shift, Control* focused) {
  Post([this, &form, key, shift, focused] {
    // A key the form handles stops here; otherwise only a focused TextField gets it, and a null or
    // other control is ignored.
    if (form.App().KeyDown(form, key, shift, focused)) return;
    auto* field = dynamic_cast<TextField*>(focused);
    if (field && form.App().AcceptsInput(*field)) field->KeyDown(key, shift, clipboard_);
  });
}

void HeadlessBackend::Focus(Control& control, bool byMouse) {
  Post([&control, byMouse] {
    if (control.OwnerForm()->App().AcceptsInput(control)) control.OwnerForm()->MoveFocus(&control, byMouse);
  });
}

void HeadlessBackend::When(std::function<bool()> condition, std::function<void()> action) {
  watches_.push_back({std::move(condition), std::move(action)});
}

// A form takes the focus at its active control when it is shown, as a window does.
void HeadlessBackend::ShowForm(Form& form) {
  if (std::find(shown_.begin(), shown_.end(), &form) != shown_.end()) return;
  shown_.push_back(&form);
  if (form.ActiveControl) form.MoveFocus(form.ActiveControl, false);
}

void HeadlessBackend::HideForm(Form& form) { std::erase(shown_, &form); }

void HeadlessBackend::FormDestroyed(Form& form) {
  // Drops the pointer even if the form was never hidden, so shown_ keeps no dangling entry.
  std::erase(shown_, &form);
  ++destroyed_;
}

void HeadlessBackend::PumpInput(Application& app) {
  // Each action may change what the other conditions see, so the search starts over.
  for (auto ready = ReadyWatch(); ready != watches_.end(); ready = ReadyWatch()) {
    // The action is moved out and its entry erased before dispatch, so it runs once even if it
    // pumps messages again or adds watches, which could invalidate the iterator.
    auto action = std::move(ready->Action);
    watches_.erase(ready);
    app.Dispatch(action);
  }
  // An action that posts more input for now has it run in this same loop, but a watch it makes
  // ready waits for the next pump.
  while (InputDue()) {
    auto action = std::move(inputs_.front().Action);
    inputs_.pop_front();
    app.Dispatch(action);
  }
}

std::vector<HeadlessBackend::Watch>::iterator HeadlessBackend::ReadyWatch() {
  return std::find_if(watches_.begin(), watches_.end(), [](const Watch& w) { return w.Condition(); });
}

bool HeadlessBackend::InputDue() const { return !inputs_.empty() && inputs_.front().AtUs <= clock_.NowUs(); }

int64_t HeadlessBackend::NextInputUs() const { return inputs_.empty() ? INT64_MAX : inputs_.front().AtUs; }

void HeadlessBackend::WaitForInput(Application& app, int64_t deadlineUs) {
  ++waits_;
  if (InputDue() || ReadyWatch() != watches_.end()) return;
  // INT64_MAX stands for no time on either side: deadline 500 with input at 300 sleeps until 300.
  const int64_t next = std::min(deadlineUs, NextInputUs());
  if (next == INT64_MAX) {
    const Form* form = app.ModalForm() ? app.ModalForm() : app.MainForm();
    throw HeadlessStall{"the message loop of " + (form ? form->Name() : std::string("no form")) +
                        " waits with no input queued, no timer enabled and nothing scheduled: it can never end"};
  }
  clock_.SleepUntilUs(next);
}

// When the box closes, the form it stood over takes the focus back at its active control, as
// a window does when it is active again.
ModalResult HeadlessBackend::ShowMessageBox(Application& app, const MessageBoxSpec& spec) {
  boxes_.push_back(spec);
  if (OnMessageBox) OnMessageBox(spec);
  ModalResult answer = spec.Buttons == MessageButtons::YesNo ? ModalResult::Yes : ModalResult::Ok;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  Form* under = app.ModalForm() ? app.ModalForm() : app.MainForm();
  if (under && under->ActiveControl && std::find(shown_.begin(), shown_.end(), under) != shown_.end())
    under->MoveFocus(under->ActiveControl, false);
  return answer;
}

bool HeadlessBackend::RunSaveDialog(Application&, SaveDialog& dialog) {
  // An empty queue cancels just as a queued nullopt does, but only the latter has an entry to
  // remove; FileName stays unchanged.
  if (saveAnswers_.empty() || !saveAnswers_.front()) {
    if (!saveAnswers_.empty()) saveAnswers_.pop_front();
    return false;
  }
  dialog.FileName = *saveAnswers_.front();
  saveAnswers_.pop_front();
  return true;
}

}  // namespace ui
