// The look of the forms: scheme, colours and fonts close to a classic Windows dialog.
#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

// The button face background, white input fields, the scheme and the tooltip font.
void ApplyLook();

// The FLTK face of a model font: the sans-serif face with Cyrillic glyphs (FL_HELVETICA, set
// up by ApplyLook) for the Windows sans faces, a monospaced one for the fixed-pitch faces.
Fl_Font FontFace(const Font& font);

// The FLTK size (pixels per em) of a model font. "MS Sans Serif" of height 10 and 11 has an
// em of about one pixel more than its height, so the size is the height plus one.
Fl_Fontsize FontSize(const Font& font);

// The width a title bar needs to show the whole caption: window managers draw it bold (the
// desktop's sans face, as FLTK's bold face is) and centred between the window icon and the
// buttons, which some keep on every window whatever it asks for (openbox: minimise, maximise
// and close). A Windows message box is as wide as its caption needs, too.
int TitleBarW(const std::string& caption);

}  // namespace ui::fltk
