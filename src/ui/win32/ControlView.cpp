#include "ui/win32/ControlView.h"

#include "ui/Layout.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

// The window property that leads from a window to its view.
constexpr const wchar_t* ViewProperty = L"mv90.view";

}  // namespace

ControlView::ControlView(Control& control, FormWindow& form) : control_(control), form_(form) {
  control_.BackendData = this;
}

ControlView* ControlView::Of(HWND window) { return static_cast<ControlView*>(GetPropW(window, ViewProperty)); }

void ControlView::Create(HWND parent) {
  Make(parent);
  Sync();
}

HWND ControlView::Add(HWND window) {
  SetPropW(window, ViewProperty, this);
  windows_.push_back(window);
  return window;
}

HWND ControlView::AddChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, HWND parent,
                           DWORD exStyle) {
  return Add(CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr));
}

void ControlView::Detach() {
  for (HWND window : windows_) RemovePropW(window, ViewProperty);
}

void ControlView::Release() { control_.BackendData = nullptr; }

void ControlView::Sync() {
  SyncBounds();
  SyncState();
  SyncFont();
  SyncHint();
  // Comes after the bounds because a view may lay out its content from the client area, as a radio
  // group does with its items.
  SyncContent();
}

void ControlView::MoveTo(HWND window, int x, int y, int w, int h) {
  RECT r{};
  GetWindowRect(window, &r);
  // GetWindowRect answers in screen coordinates. With the parent's client origin at 100,50, a
  // window at 110,70 maps to 10,20, which is what x and y are compared with.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  if (r.left == x && r.top == y && r.right - r.left == w && r.bottom - r.top == h) return;
  MoveWindow(window, x, y, w, h, TRUE);
}

void ControlView::SyncBounds() {
  RECT client{};
  GetClientRect(GetParent(Handle()), &client);
  const Rect r = PlaceInParent(control_, client.right, client.bottom);
  Place(r.X, r.Y, r.W, r.H);
}

void ControlView::SyncState() {
  for (HWND window : windows_) {
    // The window's own style bit is read, since IsWindowVisible is also false while a parent is
    // hidden.
    const bool visible = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (control_.Visible() != visible) ShowWindow(window, control_.Visible() ? SW_SHOWNA : SW_HIDE);
    if (control_.Enabled() != (IsWindowEnabled(window) != FALSE)) EnableWindow(window, control_.Enabled());
  }
}

void ControlView::SyncFont() {
  HFONT font = FontHandle(control_.Font());
  // FontHandle returns the same handle for equal fonts, so comparing handles is enough.
  if (font == font_) return;
  font_ = font;
  for (HWND window : windows_) SendMessageW(window, WM_SETFONT, WPARAM(font), TRUE);
}

void ControlView::SyncHint() {
  const std::string hint = control_.ShowHint() ? control_.Hint() : std::string();
  // hint_ starts empty, so a control without a hint registers nothing; switching ShowHint off
  // passes the empty text on once.
  if (hint == hint_) return;
  hint_ = hint;
  for (HWND window : HintWindows()) form_.SetHint(window, Widen(hint));
}

std::unique_ptr<ControlView> MakeView(Control& control, FormWindow& form) {
  // Each maker returns nullptr for a kind it does not handle, and the first view made wins.
  for (auto make : {MakeTextView, MakeButtonView, MakeChoiceView, MakeContainerView, MakeDisplayView})
    if (auto view = make(control, form)) return view;
  return nullptr;
}

bool RouteFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // lParam is zero for menu and accelerator commands, which belong to no control.
      if (ControlView* view = lParam ? ControlView::Of(HWND(lParam)) : nullptr) {
        view->Command(HWND(lParam), HIWORD(wParam));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      ControlView* view = ControlView::Of(header.hwndFrom);
      return view && view->Notify(header, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (ControlView* view = ControlView::Of(HWND(lParam)))
        if (HBRUSH brush = view->Colors(HDC(wParam))) {
          result = LRESULT(brush);
          return true;
        }
      return false;
    default:
      return false;
  }
}

}  // namespace ui::win32
