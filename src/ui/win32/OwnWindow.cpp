/*
 * Registers one shared window class whose procedure offers each message to the child views, then
 * to the window's own view, and last to Windows.
 */
#include "ui/win32/OwnWindow.h"

#include "ui/win32/ControlView.h"

namespace ui::win32 {

namespace {

LRESULT CALLBACK OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteFromChild(message, wParam, lParam, result)) return result;
  // The cast gives null both for a window without a view and for a view that is not an
  // OwnMessages.
  if (auto* own = dynamic_cast<OwnMessages*>(ControlView::Of(window)))
    if (own->WindowMessage(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

const wchar_t* OwnWindowClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // Any change of size repaints the whole window, not just the uncovered strip.
    info.style = CS_HREDRAW | CS_VREDRAW;
    info.lpfnWndProc = OwnWindowProc;
    info.hInstance = GetModuleHandleW(nullptr);
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    info.lpszClassName = L"Mv90Control";
    RegisterClassExW(&info);
    return info.lpszClassName;
  }();
  return name;
}

}  // namespace ui::win32
