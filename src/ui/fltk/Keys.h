// Key events of FLTK in the model's terms: Windows virtual key codes and modifier state.
#pragma once

#include <cstdint>

namespace ui::fltk {

// The Windows virtual key of an FLTK key code (Fl::event_key()), or 0 for a key the model
// has no use for.
uint16_t VirtualKey(int flKey);

// The model's Shift bits (ShiftShift, ShiftAlt, ShiftCtrl) of an FLTK event state.
int ShiftState(int flState);

}  // namespace ui::fltk
