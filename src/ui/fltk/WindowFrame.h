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

// What a window asks of the window manager for its frame: the Motif hints in place of FLTK's,
// which know no system menu and still offer minimising a fixed-size window; and, as window
// managers that ignore those hints (openbox) go by the window's type, a dialog is marked as
// one (_NET_WM_WINDOW_TYPE_DIALOG), kept above its owner (WM_TRANSIENT_FOR) when it has one.
struct FrameSpec {
  bool Sizeable = true;
  bool SystemMenu = true;
  bool Dialog = false;
  Fl_Window* Owner = nullptr;
};

// Writes the request. Call on FL_SHOW: the X window exists then and is not yet mapped, and a
// window manager reads these properties as it maps a window.
void WriteFrameForX(Fl_Window& window, const FrameSpec& frame);

}  // namespace ui::fltk
