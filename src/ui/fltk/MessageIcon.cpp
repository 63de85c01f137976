/*
 * Paints the warning or error icon with plain FLTK drawing calls inside the widget's 32 by 32
 * square, choosing by icon_; for another value it paints nothing.
 */
#include "ui/fltk/MessageIcon.h"

#include "ui/fltk/Fltk.h"

namespace ui::fltk {

void MessageIconBox::draw() {
  if (icon_ == MessageIcon::Warning) DrawWarning();
  if (icon_ == MessageIcon::Error) DrawError();
}

void MessageIconBox::DrawWarning() {
  const int cx = x() + Size / 2, top = y() + 2, bottom = y() + Size - 3;
  fl_color(fl_rgb_color(0xF8, 0xD0, 0x20));
  fl_polygon(cx, top, x() + Size - 1, bottom, x(), bottom);
  fl_color(fl_rgb_color(0x80, 0x60, 0x00));
  fl_loop(cx, top, x() + Size - 1, bottom, x(), bottom);
  fl_color(FL_BLACK);
  fl_rectf(cx - 2, y() + 11, 4, 11);
  fl_rectf(cx - 2, y() + 24, 4, 3);
}

void MessageIconBox::DrawError() {
  fl_color(fl_rgb_color(0xD0, 0x20, 0x20));
  fl_pie(x(), y(), Size, Size, 0, 360);
  fl_color(FL_WHITE);
  fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
  fl_line(x() + 10, y() + 10, x() + Size - 11, y() + Size - 11);
  fl_line(x() + Size - 11, y() + 10, x() + 10, y() + Size - 11);
  // The line style is FLTK's global drawing state: without this reset, widgets drawn later would
  // get the 4-pixel round pen.
  fl_line_style(0);
}

}  // namespace ui::fltk
