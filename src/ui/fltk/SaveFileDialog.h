// The save file dialog: FLTK's own file chooser in the forms' look, with Russian texts.
#pragma once

#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace ui::fltk {

// Asks for a file name, starting in the dialog's initial directory or else the current one,
// with the dialog's filter; an existing file is taken without a question. The application's
// messages are processed while it waits, as in a modal form. True with dialog.FileName set;
// false when cancelled.
bool RunSaveFileDialog(Application& app, SaveDialog& dialog);

}  // namespace ui::fltk
