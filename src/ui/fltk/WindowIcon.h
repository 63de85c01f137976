// The program's window icon: a panel instrument with a lit display.
#pragma once

namespace ui::fltk {

// Makes the icon the default of every window shown from now on.
void UseWindowIcon();

}  // namespace ui::fltk
