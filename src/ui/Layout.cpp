#include "ui/Layout.h"

#include <algorithm>
#include <climits>

#include "ui/Controls.h"

namespace ui {

namespace {

// Sum of the heights of the visible siblings before control that share its alignment.
int StackedBefore(const Control& control) {
  int total = 0;
  for (const Control* sibling : control.Parent()->Children()) {
    // Only siblings earlier in the child list push this control inward.
    if (sibling == &control) break;
    if (sibling->Align() == control.Align() && sibling->Visible()) total += sibling->Height();
  }
  return total;
}

}  // namespace

Rect PlaceInParent(const Control& control, int clientWidth, int clientHeight) {
  const Rect own{control.Left(), control.Top(), control.Width(), control.Height()};
  if (!control.Parent()) return own;
  switch (control.Align()) {
    case Align::Top:
      return {0, StackedBefore(control), clientWidth, own.H};
    case Align::Bottom:
      // With a client height of 200, a first bottom control 20 high sits at 180 and a second 30
      // high at 200 - 20 - 30 = 150.
      return {0, clientHeight - StackedBefore(control) - own.H, clientWidth, own.H};
    case Align::None:
      break;
  }
  return own;
}

int ClientInset(const Control& container) {
  // A single border is the sunken 2-pixel client edge of a Windows panel.
  const auto* panel = dynamic_cast<const Panel*>(&container);
  return panel && panel->SingleBorder ? 2 : 0;
}

int ContentWidth(const Control& container) {
  int right = 0;
  for (const Control* child : container.Children()) right = std::max(right, child->Left() + child->Width());
  return right + 2 * ClientInset(container);
}

std::vector<Rect> RadioItemRects(int width, int height, int textHeight, int count, int columns) {
  std::vector<Rect> rects;
  if (count <= 0) return rects;
  columns = columns < 1 ? 1 : columns;
  // Rounded up, so 5 items in 2 columns need 3 rows.
  const int perColumn = (count + columns - 1) / columns;
  const int itemWidth = (width - 10) / columns;
  const int free = height - textHeight - 5;
  const int itemHeight = free / perColumn;
  // Half of the pixels lost in the division go above the items. For height 107, text 13 and 3
  // rows, free is 89, itemHeight 29 and topMargin 14 + 1 = 15.
  const int topMargin = textHeight + 1 + (free % perColumn) / 2;
  for (int i = 0; i < count; ++i)
    rects.push_back({(i / perColumn) * itemWidth + 8, (i % perColumn) * itemHeight + topMargin, itemWidth, itemHeight});
  return rects;
}

std::vector<Control*> InTabOrder(const Control& parent) {
  std::vector<Control*> children = parent.Children();
  std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
    // A negative order counts as the largest, and the stable sort keeps equal orders in child
    // order.
    return (a->TabOrder() < 0 ? INT_MAX : a->TabOrder()) < (b->TabOrder() < 0 ? INT_MAX : b->TabOrder());
  });
  return children;
}

}  // namespace ui
