// The widget of one control and how it follows the model: every property change of the
// control brings the widget in line (Sync), and user input on the widget goes back into the
// model inside the application's dispatch.
#pragma once

#include <memory>
#include <utility>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/fltk/Fltk.h"

namespace ui::fltk {

class ControlView {
 public:
  ControlView(Control& control, Fl_Widget& widget);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& Model() const { return control_; }
  Fl_Widget& Widget() const { return widget_; }
  // The group that holds the widgets of this control's children, or nullptr.
  virtual Fl_Group* Container() { return nullptr; }
  // Brings the widget in line with every property of the control.
  void Sync();
  // A key the control takes before its focused widget sees it (the list keys of a combo box,
  // whose edit field would take Up and Down itself); true when it took the key.
  virtual bool KeyDown() { return false; }
  // The view goes while its control stays: the control leads to no view any more.
  void Release();

  // The view of a control, or nullptr when it has no widget.
  static ControlView* Of(const Control& control) { return static_cast<ControlView*>(control.BackendData); }

 protected:
  // The properties of the control's kind.
  virtual void SyncContent() {}
  virtual void ApplyFont(Fl_Font face, Fl_Fontsize size);
  // The bounds the widget takes for the model's bounds (a label grows to its text).
  virtual void Place(int x, int y, int w, int h) { widget_.resize(x, y, w, h); }
  // Runs a user action on the model when the control accepts input, inside the dispatch
  // that shows an exception in the error box, then shows the model's state again.
  template <class F>
  void UserInput(F&& action) {
    Form* form = control_.OwnerForm();
    if (form && form->App().AcceptsInput(control_)) form->App().Dispatch(std::forward<F>(action));
    Sync();
  }
  // A widget callback that reaches OnActivate of the view given as user data.
  static void Activated(Fl_Widget* widget, void* view);
  virtual void OnActivate(Fl_Widget&) {}

 private:
  void SyncBounds();
  void SyncState();

  Control& control_;
  Fl_Widget& widget_;
};

// The view of a control of any kind the program uses, with its widget created but not yet
// added to a group; nullptr for a kind with no widget.
std::unique_ptr<ControlView> MakeView(Control& control);

}  // namespace ui::fltk
