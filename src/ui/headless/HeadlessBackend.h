// The backend with no window, which is also the test driver: it queues user input (now
// or at a time on the clock), runs an action when a condition first holds, answers
// message boxes and save dialogs, and records every message box shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Controls.h"

namespace ui {

// Raised when a wait can never end: no input queued, no timer enabled, nothing scheduled.
// Deliberately not a std::exception, so no handler's error box swallows it.
struct HeadlessStall {
  std::string What;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(platform::Clock& clock) : clock_(clock) {}

  // Input, delivered at the next processing of messages (or once the clock reaches atUs),
  // inside the application's dispatch, and only to a form that accepts input.
  void Post(std::function<void()> action);
  void PostAt(int64_t atUs, std::function<void()> action);
  void Click(Button& button);
  void Click(SpeedButton& button);
  void Select(ComboBox& combo, int index);
  void TypeInto(ComboBox& combo, const std::string& text);
  void SetValue(SpinEdit& spin, int value);
  void Step(SpinEdit& spin, int delta);
  // Characters typed into a box, one by one, as Windows' WM_CHAR brings them.
  void Type(TextField& field, const std::u16string& keys);
  // A key pressed with the focus on focused: the form's key handling, then the box's editing keys.
  void Key(Form& form, uint16_t key, int shift, Control* focused = nullptr);
  // The focus moves to control, by the keyboard or by the mouse.
  void Focus(Control& control, bool byMouse = false);
  // The clipboard the boxes cut, copy and paste with.
  const std::string& ClipboardText() const { return clipboard_.Text; }
  void SetClipboardText(const std::string& text) { clipboard_.Text = text; }
  // Runs action (inside the dispatch) at the first processing of messages where condition holds.
  void When(std::function<bool()> condition, std::function<void()> action);

  // Answers for the next message boxes, in order; with none queued, a box is answered by
  // its first button (OK or Yes).
  void AnswerMessageBox(ModalResult answer) { answers_.push_back(answer); }
  // Answer for the next save dialog: a file name, or nullopt to cancel.
  void AnswerSaveDialog(std::optional<std::string> fileName) { saveAnswers_.push_back(std::move(fileName)); }
  const std::vector<MessageBoxSpec>& MessageBoxes() const { return boxes_; }
  // Called for every message box as it is shown (mv90ctl prints them).
  std::function<void(const MessageBoxSpec&)> OnMessageBox;
  // Forms currently shown, in the order they were shown.
  const std::vector<Form*>& ShownForms() const { return shown_; }
  int DestroyedForms() const { return destroyed_; }
  // How many times the message loop has asked to wait for input; each wait is followed by one
  // pass of processing, so this counts the passes of HandleMessage.
  int Waits() const { return waits_; }

  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void FormDestroyed(Form& form) override;
  void PumpInput(Application& app) override;
  void WaitForInput(Application& app, int64_t deadlineUs) override;
  ModalResult ShowMessageBox(Application& app, const MessageBoxSpec& spec) override;
  bool RunSaveDialog(Application& app, SaveDialog& dialog) override;

 private:
  struct Input {
    int64_t AtUs;
    std::function<void()> Action;
  };
  struct TextClipboard final : Clipboard {
    std::string Text;
    void SetText(const std::string& text) override { Text = text; }
    void PasteInto(TextField& field) override { field.Paste(Text); }
  };
  struct Watch {
    std::function<bool()> Condition;
    std::function<void()> Action;
  };
  bool InputDue() const;
  int64_t NextInputUs() const;
  std::vector<Watch>::iterator ReadyWatch();

  platform::Clock& clock_;
  std::deque<Input> inputs_;
  std::vector<Watch> watches_;
  TextClipboard clipboard_;
  std::deque<ModalResult> answers_;
  std::deque<std::optional<std::string>> saveAnswers_;
  std::vector<MessageBoxSpec> boxes_;
  std::vector<Form*> shown_;
  int destroyed_ = 0;
  int waits_ = 0;
};

}  // namespace ui
