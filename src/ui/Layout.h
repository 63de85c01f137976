// Where controls go inside their parent, the way the Windows forms place them: positions
// relative to the parent's client area, aligned panels spanning its width, radio group items
// spread evenly below the caption; and the order Tab visits them in. Every backend places its
// widgets by these rules.
#pragma once

#include <vector>

#include "ui/Control.h"

namespace ui {

struct Rect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  bool operator==(const Rect&) const = default;
};

// The control's bounds in its parent's client area of the given size. A control aligned to
// the top or bottom spans the full width, stacked after the visible siblings aligned the same
// way before it; any other control keeps its own bounds.
Rect PlaceInParent(const Control& control, int clientWidth, int clientHeight);

// How far a container's client area lies inside its outer edge (a panel's single border).
int ClientInset(const Control& container);

// The width at which a container shows all its children: the farthest right edge, inside its
// insets.
int ContentWidth(const Control& container);

// The items of a radio group of the given size, filled column by column below a caption of
// textHeight pixels.
std::vector<Rect> RadioItemRects(int width, int height, int textHeight, int count, int columns);

// The children of a control in their tab order; those with none set follow in creation order.
std::vector<Control*> InTabOrder(const Control& parent);

}  // namespace ui
