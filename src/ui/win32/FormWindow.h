// The window of one form: the native windows of its controls, built from the control tree in
// the model's tab order, follow every change of the model; its close box closes the form;
// key presses reach the model's key handling before any control sees them, and the model
// hears where the focus is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/win32/ControlView.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

class FormWindow final : public ControlObserver {
 public:
  // Creates the window, hidden, owned by owner (nullptr for none).
  FormWindow(Form& form, HWND owner);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  Form& Model() const { return form_; }
  HWND Handle() const { return window_; }
  // The form window a window belongs to (itself or one of its controls), or nullptr.
  static FormWindow* Of(HWND window);

  // Creates the windows of the controls that have none yet.
  void BuildViews();
  // Puts the window where the form's position asks for: at its designed place, or centred
  // on the main window or the screen's work area.
  void PlaceOnScreen(HWND mainWindow);
  // Shows the window and puts the focus on the form's active control, else on the first
  // control of the tab order.
  void Show();
  void Hide();

  void ControlChanged(Control& control) override;
  // The tooltip of a window of this form; an empty text removes it.
  void SetHint(HWND window, const std::wstring& text);

  // The model's key handling for a key message bound for this form; true when the key goes
  // no further.
  bool PreviewKey(const MSG& message);
  // Tells the model when the focus has moved to another control of this form.
  void NoteFocus(bool byMouse);
  // The model's form is going away, its controls already gone: no window reports to it any
  // more, and the views leave the controls alone.
  void Detach();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Build(Control& parent, HWND container);
  void FocusActiveControl();
  // The control whose window has the keyboard focus, if it is in this form.
  Control* FocusedControl() const;

  Form& form_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<std::unique_ptr<ControlView>> views_;
  Control* toldFocus_ = nullptr;  // the focused control as the model last heard of it
  HWND savedFocus_ = nullptr;     // the focus while the window is inactive
  bool detached_ = false;
};

}  // namespace ui::win32
