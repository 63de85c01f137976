// The text of a single-line edit box with its caret and selection, edited as a Windows edit
// box edits it. Positions count UTF-16 code units, as the Windows edit control counts them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

class EditBuffer {
 public:
  const std::u16string& Text() const { return text_; }
  // The selection runs from the anchor to the caret; they are equal when nothing is selected.
  int Anchor() const { return anchor_; }
  int Caret() const { return caret_; }
  int SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int SelLength() const { return anchor_ < caret_ ? caret_ - anchor_ : anchor_ - caret_; }
  std::u16string Selected() const { return text_.substr(size_t(SelStart()), size_t(SelLength())); }

  // New text: the caret at the start, nothing selected.
  void SetText(std::u16string text);
  // Both ends are limited to the text.
  void SetSel(int anchor, int caret);
  void SelectAll() { SetSel(0, int(text_.size())); }
  // The word around pos (letters and digits, or a run of other characters).
  void SelectWordAt(int pos);

  // The edits; each returns true when the text changed.
  // Replaces the selection with text, which is cut so that the whole stays within maxLength
  // characters (0: no limit); the caret ends after what went in.
  bool Replace(std::u16string_view text, int maxLength);
  // Deletes the selection, else the character before (Backspace) or after (Delete) the caret.
  bool Backspace();
  bool Delete();
  // Moves the caret for the keys Left, Right, Home and End (Windows virtual keys); Ctrl moves
  // by words; with Shift the selection grows from the anchor. False for any other key.
  bool Move(uint16_t key, bool extend, bool byWord);

 private:
  int WordEdge(int from, int direction) const;
  bool EraseSelection();

  std::u16string text_;
  int anchor_ = 0;
  int caret_ = 0;
};

}  // namespace ui
