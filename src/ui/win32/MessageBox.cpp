#include "ui/win32/MessageBox.h"

#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Error:
      return MB_ICONERROR;
    case MessageIcon::None:
      break;
  }
  return 0;
}

}  // namespace

// A box with no window of the program under it (one shown before the main window, at start)
// comes to the front, above other programs' windows, or the start would seem to do nothing.
ModalResult RunMessageBox(const MessageBoxSpec& spec, HWND owner) {
  const UINT buttons = spec.Buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  const UINT front = owner ? 0 : MB_SETFOREGROUND | MB_TOPMOST;
  switch (MessageBoxW(owner, Widen(spec.Text).c_str(), Widen(spec.Caption).c_str(),
                      buttons | IconStyle(spec.Icon) | front)) {
    case IDYES:
      return ModalResult::Yes;
    case IDNO:
      return ModalResult::No;
    default:
      return ModalResult::Ok;
  }
}

}  // namespace ui::win32
