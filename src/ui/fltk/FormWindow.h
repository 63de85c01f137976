// The window of one form: its widgets, built from the control tree, follow every change of
// the model; its close box closes the form; key presses reach the model's key handling
// before any widget sees them.
#pragma once

#include <memory>
#include <vector>

#include "ui/Form.h"
#include "ui/fltk/ControlView.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

class FormWindow final : public Fl_Double_Window, public ControlObserver {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  Form& Model() const { return form_; }
  // Creates the widgets of the controls that have none yet.
  void BuildViews();
  // Puts the window where the form's position asks for, over the given main window when it
  // is to be centred on it.
  void PlaceOnScreen(Fl_Window* mainWindow);
  // Moves the input focus to the form's active control, else to the first in tab order.
  void FocusActiveControl();

  void ControlChanged(Control& control) override;
  void resize(int x, int y, int w, int h) override;

  // The event dispatch of the application: a key pressed in a form window goes to
  // Application::KeyDown first (short-cut hooks, key preview, default and cancel buttons).
  static int DispatchEvent(int event, Fl_Window* window);
  // Runs the model's key handling for the key event FLTK reports; true when the key goes no
  // further (Enter and Esc, which act only on the default and cancel buttons).
  bool PreviewKey();

 private:
  void Build(Control& parent, Fl_Group& container);
  void SyncAligned(const Control& parent);
  static void CloseBoxPressed(Fl_Widget* window, void*);

  Form& form_;
  std::vector<std::unique_ptr<ControlView>> views_;
};

}  // namespace ui::fltk
