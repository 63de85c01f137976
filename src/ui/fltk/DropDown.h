// The list of a combo box, opened as a Windows drop-down opens it.
#pragma once

#include "ui/fltk/Fltk.h"

namespace ui::fltk {

// Opens the items of menu under field (the whole box: edit field and arrow), at least as wide
// as the field, with the current item selected, and above the field when the screen has no
// room below. Returns the item picked, or nullptr when the list was closed without a pick.
const Fl_Menu_Item* DropDown(Fl_Menu_& menu, const Fl_Widget& field);

}  // namespace ui::fltk
