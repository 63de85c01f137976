// The frame the window manager gives a form's window.
#pragma once

#include <array>

class Fl_Window;

namespace ui::fltk {

// The Motif window manager hints (flags, functions, decorations, input mode, status) of a
// frame as Windows draws it: a sizeable frame has every button and can be resized; a dialog
// frame cannot be resized and has neither a minimise nor a maximise button; without a system
// menu the title bar has no buttons at all, only the title and the border.
std::array<long, 5> MotifHints(bool sizeable, bool systemMenu);

// Writes the hints (_MOTIF_WM_HINTS) in place of FLTK's, which knows no system menu and still
// offers minimising a fixed-size window. Call after the window is shown.
void WriteFrameHintsForX(Fl_Window& window, bool sizeable, bool systemMenu);

}  // namespace ui::fltk
