// A box the user types text into (an edit box, the field of a spin edit): its text, caret and
// selection, the key filter, and the editing a Windows edit box does. Backends whose widget
// does not edit by itself (headless, FLTK) send every key here; a backend with native edit
// fields (Win32) asks FilterKey before a character goes in and reports the result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/Control.h"
#include "ui/EditBuffer.h"

namespace ui {

using NotifyEvent = std::function<void()>;
// Key is a 16-bit character passed by reference; setting it to 0 discards it.
using KeyPressEvent = std::function<void(Control& sender, char16_t& key)>;

class TextField;

// The system clipboard, as the backend reaches it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  // Pastes the clipboard's text into the field, now or when it arrives.
  virtual void PasteInto(TextField& field) = 0;
};

class TextField : public Control {
 public:
  using Control::Control;
  const std::string& Text() const { return text_; }
  // From code: the caret goes to the start with nothing selected; OnChange when the text differs.
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  int MaxLength = 0;  // characters; 0 means no limit

  int Anchor() const { return buffer_.Anchor(); }
  int Caret() const { return buffer_.Caret(); }
  int SelStart() const { return buffer_.SelStart(); }
  int SelLength() const { return buffer_.SelLength(); }
  std::string SelText() const;
  void SetSel(int anchor, int caret);
  void SelectAll() { SetSel(0, int(buffer_.Text().size())); }
  void SelectWordAt(int pos);

  // A character typed (Windows' WM_CHAR): the key filter first; then Backspace (8) deletes at
  // the caret, and any other character from the blank up replaces the selection or goes in
  // at the caret, unless the box is full.
  void TypeKey(char16_t key);
  // A key that edits or moves without typing a character: the arrows, Home and End (with
  // Shift selecting), Delete, Ctrl+A, and the clipboard keys Ctrl+X/C/V, Shift+Del,
  // Ctrl+Ins and Shift+Ins. False for a key it has no use for.
  bool KeyDown(uint16_t key, int shift, Clipboard& clipboard);
  // Text from the clipboard replaces the selection; it is cut at the first control character
  // and to what the box has room for. The key filter does not see it, as on Windows.
  void Paste(const std::string& text);

  // Native fields: runs the key filter on a typed character; false when it was discarded.
  bool FilterKey(char16_t& key);
  // Native fields: what the field holds after the user's edit; OnChange when the text differs.
  void UserEdited(const std::string& text, int anchor, int caret);

  // The focus arrives (a keyboard move selects the whole text, as Windows does) or leaves.
  virtual void DoEnter(bool byMouse);
  virtual void DoExit() {}

  NotifyEvent OnChange;
  KeyPressEvent OnKeyPress;

 protected:
  // The characters the box itself takes (a spin edit takes only what makes a number).
  virtual bool AcceptsChar(char16_t) const { return true; }

 private:
  // Takes the buffer's text after an edit: the model's UTF-8 copy, the backend, OnChange.
  void Edited(bool textChanged);

  EditBuffer buffer_;
  std::string text_;
  bool readOnly_ = false;
};

}  // namespace ui
