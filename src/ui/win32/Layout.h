// Where controls go inside their parent's client area, as the Windows forms place them:
// a control aligned to the top or bottom spans the width, stacked after the visible
// siblings aligned the same way before it; radio group items fill the frame column by column.
#pragma once

#include <vector>

#include "ui/Control.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

RECT PlaceInParent(const Control& control, int clientWidth, int clientHeight);

// The items of a radio group of the given size, below a caption of textHeight pixels.
std::vector<RECT> RadioItemRects(int width, int height, int textHeight, int count, int columns);

}  // namespace ui::win32
