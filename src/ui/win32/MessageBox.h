// The application's message box on MessageBoxW: the caption and text as given (CR LF breaks
// lines, leading blanks stay), a warning or error icon only where asked, OK or Yes and No
// (which a Russian Windows labels Да and Нет itself).
#pragma once

#include "ui/Backend.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

// Shows the box modally over owner (nullptr: over no window) and returns the button chosen.
ModalResult RunMessageBox(const MessageBoxSpec& spec, HWND owner);

}  // namespace ui::win32
