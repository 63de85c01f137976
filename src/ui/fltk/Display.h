// The connection to the X display, opened before any text is measured.
#pragma once

namespace ui::fltk {

// Opens the display FLTK uses, once; a no-op when it is open.
void OpenDisplay();

}  // namespace ui::fltk
