// The save file dialog on GetSaveFileNameW, with the model's filter and default extension.
#pragma once

#include <string>

#include "ui/Dialogs.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

// Runs the dialog over owner; true with dialog.FileName set, false when cancelled.
bool RunSaveFileDialog(SaveDialog& dialog, HWND owner);

// A filter "description|pattern|..." in the dialog's form: each part ended by a null
// character, and the list by one more.
std::wstring DialogFilter(const std::string& filter);

}  // namespace ui::win32
