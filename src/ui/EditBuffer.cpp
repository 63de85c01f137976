/*
 * Edits a UTF-16 string through two positions, the anchor and the caret. Inserting and deleting
 * first erase any selection and leave both positions equal; moving and selecting go through
 * SetSel, which keeps them within 0..size. The other methods rely on that range when they index
 * the text.
 */
#include "ui/EditBuffer.h"

#include <algorithm>

namespace ui {

namespace {

constexpr uint16_t VkEnd = 0x23, VkHome = 0x24, VkLeft = 0x25, VkRight = 0x27;

// Letters (Latin and Cyrillic) and digits make words; everything else separates them.
bool IsWordChar(char16_t c) {
  // The two excluded codes are the multiplication and division signs, which sit among the accented
  // letters.
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7 && c < 0x2000);
}

}  // namespace

void EditBuffer::SetText(std::u16string text) {
  text_ = std::move(text);
  anchor_ = caret_ = 0;
}

void EditBuffer::SetSel(int anchor, int caret) {
  const int size = int(text_.size());
  anchor_ = std::clamp(anchor, 0, size);
  caret_ = std::clamp(caret, 0, size);
}

void EditBuffer::SelectWordAt(int pos) {
  pos = std::clamp(pos, 0, int(text_.size()));
  if (text_.empty()) return SetSel(0, 0);
  // At the very end there is no character under pos, so the last one decides.
  const int at = pos == int(text_.size()) ? pos - 1 : pos;
  // The run keeps the class of this character: in "ab  cd", position 2 selects both blanks, 2 to
  // 4.
  const bool word = IsWordChar(text_[size_t(at)]);
  int start = at, end = at + 1;
  while (start > 0 && IsWordChar(text_[size_t(start - 1)]) == word) --start;
  while (end < int(text_.size()) && IsWordChar(text_[size_t(end)]) == word) ++end;
  SetSel(start, end);
}

bool EditBuffer::EraseSelection() {
  if (anchor_ == caret_) return false;
  const int start = SelStart();
  text_.erase(size_t(start), size_t(SelLength()));
  anchor_ = caret_ = start;
  return true;
}

bool EditBuffer::Replace(std::u16string_view text, int maxLength) {
  if (maxLength > 0) {
    // The selection's room counts as free: with a limit of 5 and two of four characters selected,
    // 5 - (4 - 2) = 3 may go in.
    const int room = std::max(0, maxLength - (int(text_.size()) - SelLength()));
    text = text.substr(0, size_t(room));
  }
  // Returning before the erase keeps the selection when nothing can be inserted.
  if (text.empty()) return false;
  EraseSelection();
  text_.insert(size_t(caret_), text);
  caret_ += int(text.size());
  anchor_ = caret_;
  return true;
}

bool EditBuffer::Backspace() {
  if (EraseSelection()) return true;
  if (caret_ == 0) return false;
  text_.erase(size_t(--caret_), 1);
  anchor_ = caret_;
  return true;
}

bool EditBuffer::Delete() {
  if (EraseSelection()) return true;
  if (caret_ == int(text_.size())) return false;
  text_.erase(size_t(caret_), 1);
  return true;
}

// The start of the next word to the right (direction 1) or of this or the previous word to
// the left (direction -1), as Ctrl+arrow finds it.
int EditBuffer::WordEdge(int from, int direction) const {
  // In "ab, cd" a move right from 0 passes the word and then the separators, ending at 4; a move
  // left from 4 passes them in reverse, ending at 0.
  const int size = int(text_.size());
  int pos = from;
  if (direction > 0) {
    while (pos < size && IsWordChar(text_[size_t(pos)])) ++pos;
    while (pos < size && !IsWordChar(text_[size_t(pos)])) ++pos;
  } else {
    while (pos > 0 && !IsWordChar(text_[size_t(pos - 1)])) --pos;
    while (pos > 0 && IsWordChar(text_[size_t(pos - 1)])) --pos;
  }
  return pos;
}

bool EditBuffer::Move(uint16_t key, bool extend, bool byWord) {
  int to = caret_;
  switch (key) {
    case VkHome:
      to = 0;
      break;
    case VkEnd:
      to = int(text_.size());
      break;
    case VkLeft:
      // Without Shift, a selection collapses to its start.
      to = !extend && anchor_ != caret_ && !byWord ? SelStart() : (byWord ? WordEdge(caret_, -1) : caret_ - 1);
      break;
    case VkRight:
      to = !extend && anchor_ != caret_ && !byWord ? SelStart() + SelLength()
                                                   : (byWord ? WordEdge(caret_, 1) : caret_ + 1);
      break;
    default:
      return false;
  }
  // SetSel clamps, so Left at 0 or Right at the end may ask for one position too far. The key
  // still counts as handled when the caret stays put.
  SetSel(extend ? anchor_ : to, to);
  return true;
}

}  // namespace ui
