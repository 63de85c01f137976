// The save file dialog: FLTK's file chooser in save mode.
#pragma once

#include "ui/Dialogs.h"

namespace ui::fltk {

// Asks for a file name, starting in the dialog's initial directory or else the current one,
// with the dialog's filter; an existing file is taken without a question. True with
// dialog.FileName set; false when cancelled.
bool RunSaveFileDialog(SaveDialog& dialog);

}  // namespace ui::fltk
