// The native EDIT of a text field (an edit box, the field of a spin edit). The EDIT edits by
// itself (caret, selection, clipboard, undo); each typed character and Backspace first pass
// the model's key filter, which may change or discard them, and after each change the model
// hears what the field holds.
#pragma once

#include "ui/TextField.h"
#include "ui/win32/ControlView.h"

namespace ui::win32 {

class FieldView : public ControlView {
 public:
  FieldView(TextField& field, FormWindow& form) : ControlView(field, form), field_(field) {}

  void Command(HWND source, WORD code) override;
  // A read-only field keeps the white face of an edit box.
  HBRUSH Colors(HDC dc) override;

 protected:
  // Creates the EDIT (the view's main window) and hooks its typed characters.
  HWND MakeField(HWND parent);
  HWND Field() const { return Handle(); }
  void SyncContent() override;

 private:
  static LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
  // The key filter on a typed character; false when it was discarded.
  bool Filter(wchar_t& key);
  void ShowSelection();

  TextField& field_;
  bool showing_ = false;  // the field is being set from the model: its change is no edit
  int shownAnchor_ = -1;
  int shownCaret_ = -1;
};

}  // namespace ui::win32
