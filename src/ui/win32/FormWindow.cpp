#include "ui/win32/FormWindow.h"

#include <algorithm>
#include <climits>

#include "ui/Application.h"
#include "ui/Layout.h"
#include "ui/ViewSync.h"
#include "ui/win32/FormStyle.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

// The icon of the program's resources that every form window shows.
constexpr int IconResource = 1;

// The window property that leads from a form's window to its FormWindow.
constexpr const wchar_t* FormProperty = L"mv90.form";

// The class is registered on the first call only, so a different procedure passed later would be
// ignored. The returned name is a string literal and stays valid.
const wchar_t* FormClass(WNDPROC procedure) {
  static const wchar_t* name = [procedure] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = procedure;
    info.hInstance = instance;
    info.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
    info.hIconSm = HICON(LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), 0));
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a brush when its index is raised by one.
    info.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    info.lpszClassName = L"Mv90Form";
    RegisterClassExW(&info);
    return info.lpszClassName;
  }();
  return name;
}

// GetKeyState sets the high bit of a held key, which makes its result negative. It tells the state
// as of the message last taken from the queue, so it fits the key being handled.
int ShiftState() {
  int shift = ShiftNone;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ShiftShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ShiftAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ShiftCtrl;
  return shift;
}

// Enter and Esc in an open drop-down list close the list; they are not the form's. The focus
// is on the combo box, or on the edit field inside it.
bool ListDropped(HWND focus) {
  for (HWND w = focus; w; w = GetParent(w)) {
    wchar_t name[16] = {};
    GetClassNameW(w, name, 16);
    if (lstrcmpiW(name, WC_COMBOBOXW) == 0) return SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  return false;
}

}  // namespace

FormWindow::FormWindow(Form& form, HWND owner) : form_(form) {
  const FormStyle style = StyleOf(form);
  RECT outer = OuterRect(form);
  window_ = CreateWindowExW(style.ExStyle, FormClass(WindowProc), Widen(form.Caption()).c_str(), style.Style,
                            CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, owner,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  // Messages sent during CreateWindowExW find no property yet and get default handling, so Handle
  // never runs on a half-built object.
  SetPropW(window_, FormProperty, this);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  BuildViews();
  // Registered last, so that a change reported by the model finds the window, the tooltip and the
  // views in place.
  form_.SetObserver(this);
}

FormWindow::~FormWindow() {
  if (!detached_)
    for (const auto& view : views_) view->Release();
  Detach();
  RemovePropW(window_, FormProperty);
  DestroyWindow(window_);
}

void FormWindow::Detach() {
  if (detached_) return;
  detached_ = true;
  for (const auto& view : views_) view->Detach();
}

// GA_ROOT follows parents, not owners, so a dialog owned by a form is not taken for that form. The
// message loop asks again after dispatching, to learn whether the form is still there.
FormWindow* FormWindow::Of(HWND window) {
  HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  auto* form = root ? static_cast<FormWindow*>(GetPropW(root, FormProperty)) : nullptr;
  return form && !form->detached_ ? form : nullptr;
}

void FormWindow::BuildViews() { Build(form_, window_); }

// Children are created in their tab order: the order of the windows is the order Tab moves
// the focus in.
void FormWindow::Build(Control& parent, HWND container) {
  for (Control* child : InTabOrder(parent)) {
    // A control that already has a view is kept, yet its container is still searched, so a control
    // added deep in the tree is found. One that MakeView has no view for is skipped together with
    // its children.
    ControlView* view = ControlView::Of(*child);
    if (!view) {
      auto made = MakeView(*child, *this);
      if (!made) continue;
      view = made.get();
      views_.push_back(std::move(made));
      view->Create(container);
    }
    if (HWND inner = view->Container()) Build(*child, inner);
  }
}

void FormWindow::PlaceOnScreen(HWND mainWindow) {
  RECT outer = OuterRect(form_);
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  if (form_.Position == FormPosition::Designed) {
    SetWindowPos(window_, nullptr, form_.Left(), form_.Top(), w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT area{};
  if (form_.Position == FormPosition::MainFormCenter && mainWindow && mainWindow != window_ &&
      IsWindowVisible(mainWindow))
    GetWindowRect(mainWindow, &area);
  else
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // A window of 800 on an area from 0 to 1920 starts at 560. One of 1200 on an area of 1024 would
  // start at -88; the limit of 0 keeps its left edge on the screen.
  const int x = std::max(0, int(area.left + (area.right - area.left - w) / 2));
  const int y = std::max(0, int(area.top + (area.bottom - area.top - h) / 2));
  SetWindowPos(window_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window is shown before the focus is set, because IsWindowVisible is false for a control
// while its form is hidden. Clearing toldFocus_ makes NoteFocus report the focus even when it is
// on the same control as before.
void FormWindow::Show() {
  BuildViews();
  ShowWindow(window_, SW_SHOW);
  FocusActiveControl();
  toldFocus_ = nullptr;
  NoteFocus(false);
}

void FormWindow::Hide() { ShowWindow(window_, SW_HIDE); }

void FormWindow::FocusActiveControl() {
  const ControlView* view = form_.ActiveControl ? ControlView::Of(*form_.ActiveControl) : nullptr;
  HWND target = view ? view->Handle() : nullptr;
  if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
    target = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (target) SetFocus(target);
}

// Only a focus inside this form's window counts: from another form's window (a dialog the
// form owns) GetParent would lead to its owner, this window, and give that form's control.
Control* FormWindow::FocusedControl() const {
  HWND focus = GetFocus();
  if (!focus || GetAncestor(focus, GA_ROOT) != window_) return nullptr;
  // The inner edit field of a combo box has no view of its own, so the walk goes up to the nearest
  // window that has one.
  for (HWND w = focus; w != window_; w = GetAncestor(w, GA_PARENT))
    if (ControlView* view = ControlView::Of(w)) return &view->Model();
  return nullptr;
}

// When the focus is outside the form, toldFocus_ is kept, so coming back to the same control is
// not reported as a move.
void FormWindow::NoteFocus(bool byMouse) {
  Control* focused = FocusedControl();
  if (!focused || focused == toldFocus_ || detached_) return;
  // Set before dispatching, so that a handler which pumps messages does not get the same move
  // reported again.
  toldFocus_ = focused;
  if (!form_.App().AcceptsInput(*focused)) return;
  Control* left = form_.ActiveControl;
  form_.App().Dispatch([&] { form_.MoveFocus(focused, byMouse); });
  for (Control* control : {left, focused})
    if (ControlView* view = control ? ControlView::Of(*control) : nullptr) view->Sync();
}

// Shift, Ctrl and Alt alone are left to Windows; they reach the model as the shift state of
// another key. For a key reported as handled the message loop skips TranslateMessage, so no
// character follows it.
bool FormWindow::PreviewKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const auto key = uint16_t(message.wParam);
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
  if ((key == ui::VK_RETURN || key == ui::VK_ESCAPE) && ListDropped(GetFocus())) return false;
  const int shift = ShiftState();
  Control* focused = FocusedControl();
  Application& app = form_.App();
  bool handled = false;
  // The result is read right after this call, which relies on Dispatch running the function before
  // it returns.
  app.Dispatch([&] { handled = app.KeyDown(form_, key, shift, focused); });
  return handled;
}

void FormWindow::ControlChanged(Control& control) {
  if (&control == &form_) {
    ShowText(window_, form_.Caption());
    return;
  }
  SyncChanged<ControlView>(control, [this] { BuildViews(); });
}

void FormWindow::SetHint(HWND window, const std::wstring& text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(window);
  tool.uId = UINT_PTR(window);
  // A tool is identified by hwnd and uId, so the old one is removed before the new text is added
  // under the same pair. Removing one that was never added does nothing.
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, LPARAM(&tool));
  if (text.empty()) return;
  // lpszText takes a pointer to writable text, hence the copy.
  std::wstring shown = text;
  tool.lpszText = shown.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<FormWindow*>(GetPropW(window, FormProperty));
  if (!self || self->detached_) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteFromChild(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CLOSE:
      form_.App().Dispatch([&] { form_.Close(); });
      return 0;
    case WM_SIZE:
      SyncAligned<ControlView>(form_);
      return 0;
    case WM_GETMINMAXINFO: {
      const RECT least = OuterRect(form_, form_.MinClientWidth, form_.MinClientHeight);
      auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
      info.ptMinTrackSize.x = std::max(info.ptMinTrackSize.x, least.right - least.left);
      info.ptMinTrackSize.y = std::max(info.ptMinTrackSize.y, least.bottom - least.top);
      return 0;
    }
    case WM_ACTIVATE:
      // A window that is not a dialog keeps its own focus across a switch to another window.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        savedFocus_ = focus && IsChild(window_, focus) ? focus : nullptr;
      } else if (savedFocus_ && IsWindow(savedFocus_)) {
        SetFocus(savedFocus_);
      }
      return 0;
    case WM_SYSCHAR:
      // Alt with a letter is the form's short-cut, not a menu's (the form has none), so it
      // goes no further; Alt+Space still opens the system menu.
      if (wParam != L' ') return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace ui::win32
