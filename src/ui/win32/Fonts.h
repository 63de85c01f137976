// The GDI fonts of the model's fonts, made once and kept for the program's lifetime.
#pragma once

#include "ui/Control.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

// The font of the model's face, height (the character height in pixels, as a negative
// LOGFONT height asks for) and character set.
HFONT FontHandle(const Font& font);

// The height in pixels of a line of text in the font.
int LineHeight(const Font& font);

}  // namespace ui::win32
