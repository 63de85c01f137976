#include "ui/win32/FormStyle.h"

namespace ui::win32 {

FormStyle StyleOf(const Form& form) {
  FormStyle style;
  const DWORD systemMenu = form.SystemMenu ? WS_SYSMENU : 0;
  if (form.Border == BorderStyle::Dialog) {
    style.Style = WS_POPUP | WS_CAPTION | systemMenu;
    style.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  } else {
    // The minimise and maximise boxes need the system menu to be shown at all. A sizeable
    // window is a normal one to an X window manager under wine, which marks an owned one
    // "skip taskbar" unless it is an app window, and such a window openbox never activates
    // (the «Срезы» dialog opened behind the main window's focus): it is an app window.
    style.Style =
        WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | (systemMenu ? WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX : 0);
    style.ExStyle = WS_EX_WINDOWEDGE | WS_EX_APPWINDOW;
  }
  style.Style |= WS_CLIPCHILDREN;
  style.ExStyle |= WS_EX_CONTROLPARENT;
  return style;
}

RECT OuterRect(const Form& form) { return OuterRect(form, form.Width(), form.Height()); }

RECT OuterRect(const Form& form, int clientWidth, int clientHeight) {
  const FormStyle style = StyleOf(form);
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, style.Style, FALSE, style.ExStyle);
  return r;
}

}  // namespace ui::win32
