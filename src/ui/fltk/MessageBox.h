// The application's message box: the caption and text as given (CR LF breaks lines, leading
// blanks stay), an optional warning or error icon, OK or Yes and No.
#pragma once

#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

// Shows the box modally, centred on the owner window (or the screen), and processes
// messages until a button is chosen.
ModalResult RunMessageBox(Application& app, const MessageBoxSpec& spec, Fl_Window* owner);

}  // namespace ui::fltk
