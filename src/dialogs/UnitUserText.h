// The user text dialog: offers the text the main window last showed and writes the new
// one, 32 bytes in the OEM code page filled up with blanks, in one message over the
// protocol of the main window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace dialogs {

inline constexpr int UserTextLength = 32;

// The text as the instrument stores it: appended blanks, the ANSI-then-OEM conversion,
// the first 32 bytes.
std::array<uint8_t, UserTextLength> UserTextBytes(const std::string& text);

class TFormUserText : public ui::Form {
 public:
  static constexpr const char* PromptText = "Введите новый текст";

  explicit TFormUserText(shell::TFormMain& main);

  ui::Edit EditNewUserText{this, "EditNewUserText", 16, 24, 241, 21};
  ui::Button ButtonOK{this, "ButtonOK", 32, 84, 75, 25};
  ui::Button ButtonCansel{this, "ButtonCansel", 166, 84, 75, 25};

  // Handlers.
  void FormCreate();
  void ButtonOKClick();
  void ButtonCanselClick();
  void FormClose(ui::CloseAction& action);

 private:
  void SetUpControls();
  void WireEvents();
  // The one message of the text, with the port open, and its reply read.
  void WriteText(const std::array<uint8_t, UserTextLength>& text);

  shell::TFormMain& main_;
  bool writing_ = false;  // the text is being written
};

}  // namespace dialogs
