// The window of one form: its widgets, built from the control tree, follow every change of
// the model; its close box closes the form; key presses reach the model's key handling
// before any widget sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "ui/Form.h"
#include "ui/fltk/ControlView.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

// With a clock, changes are drawn at most once a frame interval: a value that changes with
// every exchange then costs one draw a frame instead of one an exchange, and ten frames a
// second are as many as a reader of the values follows. What an expose uncovers, and what
// follows a key or a mouse button, is drawn at once.
class FormWindow final : public Fl_Double_Window, public ControlObserver {
 public:
  static constexpr int64_t FrameIntervalUs = 100'000;

  explicit FormWindow(Form& form, const platform::Clock* clock = nullptr);
  ~FormWindow() override;

  Form& Model() const { return form_; }
  // Creates the widgets of the controls that have none yet.
  void BuildViews();
  // Puts the window where the form's position asks for, over the given main window when it
  // is to be centred on it.
  void PlaceOnScreen(Fl_Window* mainWindow);
  // The window this one stays above, as a Windows form stays above the main form that owns it.
  void SetOwner(Fl_Window* owner) { owner_ = owner; }
  // The space left and right of the form's client area, in a dialog widened for its caption.
  int MarginW() const { return marginW_; }
  // Moves the input focus to the form's active control, else to the first in tab order.
  void FocusActiveControl();

  void ControlChanged(Control& control) override;
  // FL_SHOW: the title and the frame go to the window manager before the window is mapped.
  int handle(int event) override;
  // The model's form is going away, its controls already gone: the views leave them alone.
  void Detach() { detached_ = true; }
  void resize(int x, int y, int w, int h) override;
  void flush() override;
  // When the changes held back, or damage a flush would hold back now, are due to be drawn
  // (clock microseconds); INT64_MAX when nothing waits for a frame.
  int64_t HeldUntilUs() const;
  // Whether the next flush would draw: something is damaged and not held back.
  bool DrawsOnFlush() const;
  // Marks the changes held back for drawing at the next flush, once their frame is due.
  void ReleaseHeld();

  // The event dispatch of the application: a key pressed in a form window goes to
  // Application::KeyDown first (short-cut hooks, key preview, default and cancel buttons).
  // Any key or mouse button makes every form window draw its next change at once.
  static int DispatchEvent(int event, Fl_Window* window);
  // Runs the model's key handling for the key event FLTK reports, with the focused control,
  // then the control's own; true when the key goes no further (Enter and Esc, a short-cut
  // that was taken, a step of a combo box).
  bool PreviewKey();
  Control* FocusedControl() const;

 private:
  void Build(Control& parent, Fl_Group& container);
  static void CloseBoxPressed(Fl_Widget* window, void*);

  bool HoldsDraw() const;
  // Marks what was held back for the next draw: the changed widgets and the background.
  void DamageHeld();

  Form& form_;
  const platform::Clock* clock_;
  Fl_Window* owner_ = nullptr;
  int marginW_ = 0;
  std::vector<std::unique_ptr<ControlView>> views_;
  int64_t lastDrawUs_ = INT64_MIN / 2;
  bool held_ = false;         // changes are waiting for their frame
  uchar heldBackground_ = 0;  // the window's own damage, held back with them
  bool drawNow_ = false;      // the next draw waits for no frame: it shows a panel or answers input
  bool detached_ = false;
};

}  // namespace ui::fltk
