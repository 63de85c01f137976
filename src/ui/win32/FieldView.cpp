#include "ui/win32/FieldView.h"

#include "ui/Form.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

HWND FieldView::MakeField(HWND parent) {
  HWND field = AddChild(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, parent, WS_EX_CLIENTEDGE);
  SetWindowSubclass(field, FieldProc, 0, 0);
  return field;
}

// Only typed characters from the blank up and Backspace see the key filter; Ctrl+C, Ctrl+V
// and the other control characters go to the field as they are.
LRESULT CALLBACK FieldView::FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_CHAR && (wParam == ui::VK_BACK || wParam >= 0x20))
    if (auto* view = dynamic_cast<FieldView*>(ControlView::Of(window))) {
      auto key = wchar_t(wParam);
      if (!view->Filter(key)) return 0;
      wParam = WPARAM(key);
    }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, FieldProc, 0);
  return DefSubclassProc(window, message, wParam, lParam);
}

bool FieldView::Filter(wchar_t& key) {
  auto typed = char16_t(key);
  bool keep = false;
  Form* form = field_.OwnerForm();
  if (form && form->App().AcceptsInput(field_)) form->App().Dispatch([&] { keep = field_.FilterKey(typed); });
  key = wchar_t(typed);
  return keep;
}

void FieldView::Command(HWND, WORD code) {
  if (code != EN_CHANGE || showing_) return;
  const std::string text = WindowText(Field());
  DWORD start = 0, end = 0;
  SendMessageW(Field(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  UserInput([&] { field_.UserEdited(text, int(start), int(end)); });
}

HBRUSH FieldView::Colors(HDC dc) {
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

void FieldView::SyncContent() {
  const bool readOnly = (GetWindowLongW(Field(), GWL_STYLE) & ES_READONLY) != 0;
  if (readOnly != field_.ReadOnly()) SendMessageW(Field(), EM_SETREADONLY, field_.ReadOnly(), 0);
  SendMessageW(Field(), EM_SETLIMITTEXT, WPARAM(field_.MaxLength), 0);
  if (WindowText(Field()) != field_.Text()) {
    showing_ = true;
    SetWindowTextW(Field(), Widen(field_.Text()).c_str());
    showing_ = false;
    shownAnchor_ = -1;
  }
  ShowSelection();
}

// The model's caret and selection are shown when they change; the user's own moves of the
// caret, which the model hears of only with the next edit, stay as they are until then.
void FieldView::ShowSelection() {
  if (field_.Anchor() == shownAnchor_ && field_.Caret() == shownCaret_) return;
  shownAnchor_ = field_.Anchor();
  shownCaret_ = field_.Caret();
  SendMessageW(Field(), EM_SETSEL, WPARAM(shownAnchor_), LPARAM(shownCaret_));
}

}  // namespace ui::win32
