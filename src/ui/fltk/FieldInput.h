// The input widget of a text field (an edit box, the field of a spin edit). The model does the
// editing: typed characters, editing keys, pastes and the mouse's caret and selection go to the
// TextField, and the widget shows its text, caret and selection. Tab and short-cuts belong to
// the form.
#pragma once

#include <functional>

#include "ui/TextField.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

class FieldInput final : public Fl_Input {
 public:
  explicit FieldInput(TextField& field) : Fl_Input(0, 0, 0, 0), field_(field) {}
  int handle(int event) override;
  // Shows the model's text, caret and selection.
  void Show();
  // The Up and Down keys, for a field that steps (a spin edit); +1 or -1.
  std::function<void(int delta)> OnStep;

 private:
  int HandleKey();
  int HandleMouse(int event);
  // Runs an edit on the model when the form takes input, inside the dispatch, then shows it.
  template <class F>
  void Edit(F&& edit);

  TextField& field_;
};

}  // namespace ui::fltk
