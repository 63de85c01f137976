/*
 * Keeps the UTF-16 edit buffer and the UTF-8 text in step. Keys, typed characters and pastes
 * change the buffer and end in Edited(), which copies the text back, calls Changed() and then
 * fires OnChange. SetText goes the other way, from the UTF-8 text into the buffer.
 */
#include "ui/TextField.h"

#include "ui/Form.h"
#include "ui/Text.h"

namespace ui {

void TextField::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  buffer_.SetText(Utf8ToUtf16(text));
  Changed();
  if (OnChange) OnChange();
}

void TextField::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Changed();
}

std::string TextField::SelText() const { return Utf16ToUtf8(buffer_.Selected()); }

void TextField::SetSel(int anchor, int caret) {
  buffer_.SetSel(anchor, caret);
  Changed();
}

void TextField::SelectWordAt(int pos) {
  buffer_.SelectWordAt(pos);
  Changed();
}

bool TextField::FilterKey(char16_t& key) {
  // Control characters bypass AcceptsChar, so Backspace works in a box that takes only digits and
  // signs.
  if (key >= 0x20 && !AcceptsChar(key)) return false;
  if (OnKeyPress) OnKeyPress(*this, key);
  return key != 0;
}

void TextField::TypeKey(char16_t key) {
  // The filter comes first, so OnKeyPress fires even in a read-only box.
  if (!FilterKey(key) || readOnly_) return;
  if (key == VK_BACK) return Edited(buffer_.Backspace());
  if (key < 0x20) return;
  Edited(buffer_.Replace(std::u16string_view(&key, 1), MaxLength));
}

bool TextField::KeyDown(uint16_t key, int shift, Clipboard& clipboard) {
  const bool ctrl = shift & ShiftCtrl, shifted = shift & ShiftShift;
  if (shift & ShiftAlt) return false;
  const bool copy = ctrl && (key == 'C' || key == VK_INSERT);
  const bool cut = (ctrl && key == 'X') || (shifted && key == VK_DELETE);
  const bool paste = (ctrl && key == 'V') || (shifted && key == VK_INSERT);
  if ((copy || cut) && SelLength() > 0) clipboard.SetText(SelText());
  if (paste && !readOnly_) clipboard.PasteInto(*this);
  // With a selection present, Backspace removes exactly that; a read-only box only copies.
  if (cut && !readOnly_ && SelLength() > 0) Edited(buffer_.Backspace());
  // Without this return, Shift+Del would go on to the plain Delete branch and erase another
  // character.
  if (copy || cut || paste) return true;
  if (ctrl && key == 'A') {
    SelectAll();
  } else if (key == VK_DELETE) {
    if (!readOnly_) Edited(buffer_.Delete());
  } else if (buffer_.Move(key, shifted, ctrl)) {
    // Only the caret or selection moved, so Changed() runs but OnChange does not.
    Edited(false);
  } else {
    return false;
  }
  return true;
}

void TextField::Paste(const std::string& text) {
  if (readOnly_) return;
  std::u16string line = Utf8ToUtf16(text);
  // Shrinking the line also ends the loop: "ab", a line break and "cd" paste as "ab".
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] < 0x20) line.resize(i);
  Edited(buffer_.Replace(line, MaxLength));
}

void TextField::UserEdited(const std::string& text, int anchor, int caret) {
  const bool changed = text != text_;
  if (changed) buffer_.SetText(Utf8ToUtf16(text));
  // Must follow SetText, which resets the caret to the start.
  buffer_.SetSel(anchor, caret);
  Edited(changed);
}

void TextField::DoEnter(bool byMouse) {
  if (!byMouse) SelectAll();
}

void TextField::Edited(bool textChanged) {
  if (textChanged) text_ = Utf16ToUtf8(buffer_.Text());
  Changed();
  if (textChanged && OnChange) OnChange();
}

}  // namespace ui
