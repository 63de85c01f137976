// The model's UTF-8 texts as the UTF-16 strings the Win32 calls take, and back.
#pragma once

#include <string>

#include "ui/win32/Win32.h"

namespace ui::win32 {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

// The text of a window (a control's content or a window's caption) as UTF-8.
std::string WindowText(HWND window);
// Sets the text of a window when it differs, so that an unchanged text does not flicker.
void ShowText(HWND window, const std::string& text);

}  // namespace ui::win32
