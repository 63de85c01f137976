// Kept apart: <FL/x.H> brings the X11 macros (None among them), which the model's names meet.
#include "ui/fltk/Display.h"

#include <FL/x.H>

namespace ui::fltk {

void OpenDisplay() { fl_open_display(); }

}  // namespace ui::fltk
