// The backend's own window class, for the controls Windows has no window for (speed
// buttons, group frames, panels): its messages go to the view the window belongs to, and
// the notifications of its child windows to their views.
#pragma once

#include "ui/win32/Win32.h"

namespace ui::win32 {

class OwnMessages {
 public:
  virtual ~OwnMessages() = default;
  // True with result set when the view handled the message.
  virtual bool WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

// The name of the class, registered on first use: the button face background, the arrow.
const wchar_t* OwnWindowClass();

}  // namespace ui::win32
