// The native windows of one control and how they follow the model: every property change
// of the control brings them in line (Sync), and what the user does to them goes back into
// the model inside the application's dispatch. The parent window hands each view the
// notifications of its windows (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR...).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

class FormWindow;

class ControlView {
 public:
  ControlView(Control& control, FormWindow& form);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& Model() const { return control_; }
  // The control's main window: the one moved, shown, hidden and enabled with it.
  HWND Handle() const { return windows_.empty() ? nullptr : windows_.front(); }
  // The window that holds the windows of this control's children, or nullptr.
  virtual HWND Container() const { return nullptr; }
  // Creates the control's windows as children of parent, then brings them in line.
  void Create(HWND parent);
  // Brings the windows in line with every property of the control.
  void Sync();
  // Cuts the windows loose from the view before the model goes away: they report no more.
  void Detach();
  // The view goes while its control stays: the control leads to no view any more.
  void Release();

  // A WM_COMMAND notification from one of the view's windows.
  virtual void Command(HWND, WORD) {}
  // A WM_NOTIFY from one of the view's windows; true with result set when handled.
  virtual bool Notify(const NMHDR&, LRESULT&) { return false; }
  // The background brush of one of the view's windows (WM_CTLCOLOR...), with the colours set
  // in dc; nullptr for the system's default.
  virtual HBRUSH Colors(HDC) { return nullptr; }

  // The view a window belongs to, or nullptr.
  static ControlView* Of(HWND window);
  static ControlView* Of(const Control& control) { return static_cast<ControlView*>(control.BackendData); }

 protected:
  // Creates the windows of the control's kind (through Add), the main one first.
  virtual void Make(HWND parent) = 0;
  // Makes window one of the view's and returns it.
  HWND Add(HWND window);
  // Creates a child window of the view.
  HWND AddChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, HWND parent, DWORD exStyle = 0);
  const std::vector<HWND>& Windows() const { return windows_; }
  // The windows that show the control's hint.
  virtual std::vector<HWND> HintWindows() const { return {Handle()}; }
  // The properties of the control's kind.
  virtual void SyncContent() {}
  // The windows take the bounds given in the parent's client area.
  virtual void Place(int x, int y, int w, int h) { MoveTo(Handle(), x, y, w, h); }
  // Moves a window to the bounds in its parent's client area unless it is there already,
  // so that a control whose content changes is not moved and redrawn whole each time.
  static void MoveTo(HWND window, int x, int y, int w, int h);
  // Runs a user action on the model when the control accepts input, inside the dispatch
  // that shows an exception in the error box, then shows the model's state again.
  template <class F>
  void UserInput(F&& action) {
    Form* form = control_.OwnerForm();
    if (form && form->App().AcceptsInput(control_)) form->App().Dispatch(std::forward<F>(action));
    Sync();
  }

 private:
  void SyncBounds();
  void SyncState();
  void SyncFont();
  void SyncHint();

  Control& control_;
  FormWindow& form_;
  std::vector<HWND> windows_;
  HFONT font_ = nullptr;
  std::string hint_;
};

// The view of a control of any kind the program uses, not yet created; nullptr for a kind
// with no window.
std::unique_ptr<ControlView> MakeView(Control& control, FormWindow& form);

// The messages a parent window (a form or a container) gets about its child controls,
// handed to the views of those children; true with result set when one was handled.
bool RouteFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace ui::win32
