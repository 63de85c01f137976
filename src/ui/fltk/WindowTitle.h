// The window title as X clients that read WM_NAME see it.
#pragma once

class Fl_Window;

namespace ui::fltk {

// FLTK writes the UTF-8 caption into WM_NAME and WM_ICON_NAME typed as Latin-1 text, so a
// Cyrillic caption reads as garbage to every client that looks there and not at _NET_WM_NAME
// (window lists, xdotool, xprop). Writes both again as compound text, which Xlib converts to
// the reader's locale. Call after the window is shown and after each change of its label.
void WriteTitleForX(Fl_Window& window);

}  // namespace ui::fltk
