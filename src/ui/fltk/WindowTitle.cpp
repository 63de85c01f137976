// Kept apart: <FL/x.H> brings the X11 macros (None among them), which the model's names meet.
#include "ui/fltk/WindowTitle.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace ui::fltk {

void WriteTitleForX(Fl_Window& window) {
  if (!window.shown()) return;
  char* title = const_cast<char*>(window.label() ? window.label() : "");
  XTextProperty property;
  if (Xutf8TextListToTextProperty(fl_display, &title, 1, XStdICCTextStyle, &property) < Success) return;
  XSetWMName(fl_display, fl_xid(&window), &property);
  XSetWMIconName(fl_display, fl_xid(&window), &property);
  XFree(property.value);
}

}  // namespace ui::fltk
