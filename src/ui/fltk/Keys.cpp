/*
 * Translates FLTK codes by fixed rules, keeping no state; FormWindow::PreviewKey passes both
 * results to Application::KeyDown and leaves a key that yields 0 to FLTK.
 */
#include "ui/fltk/Keys.h"

#include "ui/Form.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

uint16_t VirtualKey(int flKey) {
  // FLTK reports letters in lower case whatever Shift is, while virtual keys use the capital's
  // code: 'a' (0x61) becomes 0x41.
  if (flKey >= 'a' && flKey <= 'z') return uint16_t(flKey - 'a' + 'A');
  if ((flKey >= '0' && flKey <= '9') || flKey == ' ') return uint16_t(flKey);
  // Keypad digits stay distinct from the main row: FL_KP + '5' gives 0x65, not 0x35.
  if (flKey >= FL_KP + '0' && flKey <= FL_KP + '9') return uint16_t(0x60 + flKey - FL_KP - '0');
  if (flKey >= FL_F + 1 && flKey <= FL_F + 12) return uint16_t(0x70 + flKey - FL_F - 1);
  switch (flKey) {
    case FL_BackSpace:
      return VK_BACK;
    case FL_Tab:
      return 9;
    case FL_Enter:
    case FL_KP_Enter:
      return VK_RETURN;
    case FL_Escape:
      return VK_ESCAPE;
    case FL_Page_Up:
      return 0x21;
    case FL_Page_Down:
      return 0x22;
    case FL_End:
      return 0x23;
    case FL_Home:
      return 0x24;
    case FL_Left:
      return 0x25;
    case FL_Up:
      return 0x26;
    case FL_Right:
      return 0x27;
    case FL_Down:
      return 0x28;
    case FL_Insert:
      return 0x2D;
    case FL_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

int ShiftState(int flState) {
  // Modifiers combine as bits; other state, such as Caps Lock or mouse buttons, is dropped.
  int shift = ShiftNone;
  if (flState & FL_SHIFT) shift |= ShiftShift;
  if (flState & FL_ALT) shift |= ShiftAlt;
  if (flState & FL_CTRL) shift |= ShiftCtrl;
  return shift;
}

}  // namespace ui::fltk
