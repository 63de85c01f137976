// The frame of a form's window: a sizeable frame, or a dialog frame; the system menu, whose
// absence leaves the title bar without buttons.
#pragma once

#include "ui/Form.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

struct FormStyle {
  DWORD Style = 0;
  DWORD ExStyle = 0;
};

FormStyle StyleOf(const Form& form);

// The window's outer rectangle, at 0,0, around a client area of the form's size or the size given.
RECT OuterRect(const Form& form);
RECT OuterRect(const Form& form, int clientWidth, int clientHeight);

}  // namespace ui::win32
