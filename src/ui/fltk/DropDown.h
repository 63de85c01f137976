// The list of a combo box, opened as a Windows drop-down opens it.
#pragma once

#include "ui/fltk/Fltk.h"

namespace ui::fltk {

// Opens the items of menu under field (the whole box: edit field and arrow), at least as wide
// as the field, with the current item selected, and above the field when the screen has no
// room below. Returns the item picked, or nullptr when the list was closed without a pick.
const Fl_Menu_Item* DropDown(Fl_Menu_& menu, const Fl_Widget& field);

// What a key does to a closed drop-down, as in a Windows combo box: Up and Down step to the
// item before or after the current one, Alt+Down, Alt+Up and F4 open the list.
enum class ListKey { None, Previous, Next, Open };
ListKey ListKeyOf(int key, int state);

// Runs the key FLTK reports on the closed drop-down menu under field: a step or a pick from
// the opened list goes through menu.picked (its callback runs when the item changes). False
// for a key that is not the list's.
bool ListKeyDown(Fl_Menu_& menu, const Fl_Widget& field);

}  // namespace ui::fltk
