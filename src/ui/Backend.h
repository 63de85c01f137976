// What a backend (headless, FLTK, Win32) provides to the model: showing forms, input,
// the blocking wait, message boxes and the save dialog.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Controls.h"

namespace ui {

class Application;
class Form;
class SaveDialog;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning, Error };

struct MessageBoxSpec {
  std::string Text;
  std::string Caption;
  MessageButtons Buttons = MessageButtons::Ok;
  MessageIcon Icon = MessageIcon::None;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void ShowForm(Form& form) = 0;
  virtual void HideForm(Form& form) = 0;
  virtual void FormDestroyed(Form& form) = 0;
  // Delivers pending user input to the model without waiting.
  virtual void PumpInput(Application& app) = 0;
  // Blocks until input is pending or the clock reaches deadlineUs (INT64_MAX: no deadline).
  virtual void WaitForInput(Application& app, int64_t deadlineUs) = 0;
  // Shows a modal message box and returns the button chosen.
  virtual ModalResult ShowMessageBox(Application& app, const MessageBoxSpec& spec) = 0;
  // Runs a save file dialog; true with dialog.FileName set, false when cancelled.
  virtual bool RunSaveDialog(Application& app, SaveDialog& dialog) = 0;
};

}  // namespace ui
