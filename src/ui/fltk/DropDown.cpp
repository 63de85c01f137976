#include "ui/fltk/DropDown.h"

namespace ui::fltk {

namespace {

// FLTK's menu geometry: each item is its font's height plus this leading; the list is its
// items less one leading, inside a frame of the menu's box (an up box for a flat one), and
// three pixels more.
constexpr int MenuLeading = 4;

int ItemHeight(const Fl_Menu_& menu) {
  fl_font(menu.textfont(), menu.textsize());
  return fl_height() + MenuLeading;
}

int FrameWidth(const Fl_Menu_& menu) {
  const Fl_Boxtype box = menu.box() == FL_NO_BOX || menu.box() == FL_FLAT_BOX ? FL_UP_BOX : menu.box();
  return Fl::box_dx(box);
}

int ListHeight(const Fl_Menu_& menu, int count) {
  return count > 0 ? ItemHeight(menu) * count - MenuLeading + 2 * FrameWidth(menu) + 3 : 0;
}

// The field's top on the screen.
int ScreenY(const Fl_Widget& field) {
  int y = field.y();
  for (const Fl_Window* window = field.window(); window; window = window->window()) y += window->y();
  return y;
}

}  // namespace

// FLTK lays a list with a current item over the field, that item on it; one without opens
// under the field. The list is asked for with the current item, and the field's place moved
// by as much as FLTK moves the list up to put that item on it, so that the list starts right
// under (or ends right above) the field.
const Fl_Menu_Item* DropDown(Fl_Menu_& menu, const Fl_Widget& field) {
  const Fl_Menu_Item* items = menu.menu();
  const Fl_Menu_Item* current = menu.mvalue();
  if (!items || !current)
    return items ? items->pulldown(field.x(), field.y(), field.w(), field.h(), nullptr, &menu) : nullptr;
  const int itemH = ItemHeight(menu), frame = FrameWidth(menu), listH = ListHeight(menu, items->size() - 1);
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_work_area(screenX, screenY, screenW, screenH);
  const bool below = ScreenY(field) + field.h() + listH <= screenY + screenH;
  const int top = below ? field.y() + field.h() : field.y() - listH;
  const int index = int(current - items);
  return items->pulldown(field.x(), top + index * itemH + frame, field.w(), itemH, current, &menu);
}

ListKey ListKeyOf(int key, int state) {
  const int modifiers = state & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  if (key == FL_F + 4 && !modifiers) return ListKey::Open;
  if (key != FL_Up && key != FL_Down) return ListKey::None;
  if (modifiers == FL_ALT) return ListKey::Open;
  if (modifiers) return ListKey::None;
  return key == FL_Up ? ListKey::Previous : ListKey::Next;
}

// A step stops at the ends of the list; with no current item, either step picks the first.
bool ListKeyDown(Fl_Menu_& menu, const Fl_Widget& field) {
  const ListKey action = ListKeyOf(Fl::event_key(), Fl::event_state());
  if (action == ListKey::None) return false;
  const Fl_Menu_Item* items = menu.menu();
  if (!items || !items->text) return true;
  const Fl_Menu_Item* picked = nullptr;
  if (action == ListKey::Open) {
    picked = DropDown(menu, field);
  } else {
    const int last = items->size() - 2, current = menu.value();
    const int index = current < 0 ? 0 : current + (action == ListKey::Next ? 1 : -1);
    picked = &items[index < 0 ? 0 : index > last ? last : index];
  }
  if (picked && picked != menu.mvalue()) {
    menu.redraw();
    menu.picked(picked);
  }
  return true;
}

}  // namespace ui::fltk
