// Kept apart: <FL/x.H> brings the X11 macros (None among them), which the model's names meet.
#include "ui/fltk/WindowFrame.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace ui::fltk {

namespace {

// From the Motif window manager's <Xm/MwmUtil.h>.
enum : long { FunctionsFlag = 1, DecorationsFlag = 2 };
// Bits for the functions field; the decorations below have bits of their own, so closing is 32
// here while 32 there is the minimise button.
enum : long { FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
enum : long {
  DecorBorder = 2,
  DecorResizeHandle = 4,
  DecorTitle = 8,
  DecorMenu = 16,
  DecorMinimize = 32,
  DecorMaximize = 64
};

}  // namespace

std::array<long, 5> MotifHints(bool sizeable, bool systemMenu) {
  long functions = FuncMove, decorations = DecorBorder | DecorTitle;
  if (sizeable) {
    functions |= FuncResize;
    decorations |= DecorResizeHandle;
  }
  if (systemMenu) {
    functions |= FuncClose;
    decorations |= DecorMenu;
  }
  // Both are needed: sizeable without a system menu gives functions 2 + 4 = 6 and decorations 2 +
  // 8 + 4 = 14, with no buttons.
  if (sizeable && systemMenu) {
    functions |= FuncMinimize | FuncMaximize;
    decorations |= DecorMinimize | DecorMaximize;
  }
  return {FunctionsFlag | DecorationsFlag, functions, decorations, 0, 0};
}

void WriteFrameForX(Fl_Window& window, const FrameSpec& frame) {
  if (!window.shown()) return;
  const Window xid = fl_xid(&window);
  const std::array<long, 5> hints = MotifHints(frame.Sizeable, frame.SystemMenu);
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints.data()), int(hints.size()));
  if (frame.Dialog) {
    const Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
  }
  if (frame.Owner && frame.Owner->shown()) XSetTransientForHint(fl_display, xid, fl_xid(frame.Owner));
  XFlush(fl_display);
}

}  // namespace ui::fltk
