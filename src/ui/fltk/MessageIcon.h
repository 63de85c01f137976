// The icons of the message box, drawn in the manner of the Windows ones: a yellow triangle
// with an exclamation mark for a warning, a red disc with a white cross for an error.
#pragma once

#include "ui/Backend.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

class MessageIconBox final : public Fl_Widget {
 public:
  static constexpr int Size = 32;
  MessageIconBox(int x, int y, MessageIcon icon) : Fl_Widget(x, y, Size, Size), icon_(icon) {}

 protected:
  void draw() override;

 private:
  void DrawWarning();
  void DrawError();
  MessageIcon icon_;
};

}  // namespace ui::fltk
