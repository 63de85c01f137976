/*
 * Computes rectangles from the model's sizes alone, touching no window: one function places a
 * control by its alignment, the other divides a radio group into cells.
 */
#include "ui/win32/Layout.h"

namespace ui::win32 {

namespace {

RECT Bounds(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// The order of Children() decides the stacking. The control must have a parent, which the caller
// tests first.
int StackedBefore(const Control& control) {
  int total = 0;
  for (const Control* sibling : control.Parent()->Children()) {
    if (sibling == &control) break;
    if (sibling->Align() == control.Align() && sibling->Visible()) total += sibling->Height();
  }
  return total;
}

}  // namespace

// In a client height of 300, bottom-aligned controls 20 and 30 high get the tops 280 and 250.
RECT PlaceInParent(const Control& control, int clientWidth, int clientHeight) {
  const int h = control.Height();
  if (control.Parent() && control.Align() == Align::Top) return Bounds(0, StackedBefore(control), clientWidth, h);
  if (control.Parent() && control.Align() == Align::Bottom)
    return Bounds(0, clientHeight - StackedBefore(control) - h, clientWidth, h);
  return Bounds(control.Left(), control.Top(), control.Width(), h);
}

// The items share the frame below the caption evenly; what does not divide evenly is split
// above the first and below the last row.
std::vector<RECT> RadioItemRects(int width, int height, int textHeight, int count, int columns) {
  std::vector<RECT> rects;
  // Returning here also keeps rows above zero for the divisions below.
  if (count <= 0) return rects;
  columns = columns < 1 ? 1 : columns;
  // Rounded up: 5 items in 2 columns take 3 rows. With a height of 107 and a text height of 13,
  // free is 89, each item gets 29, and the tops are 15, 44 and 73.
  const int rows = (count + columns - 1) / columns;
  const int itemWidth = (width - 10) / columns;
  const int free = height - textHeight - 5;
  const int itemHeight = free / rows;
  const int top = textHeight + 1 + (free % rows) / 2;
  for (int i = 0; i < count; ++i)
    rects.push_back(Bounds(8 + (i / rows) * itemWidth, top + (i % rows) * itemHeight, itemWidth, itemHeight));
  return rects;
}

}  // namespace ui::win32
