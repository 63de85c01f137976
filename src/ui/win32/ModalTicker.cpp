/*
 * Runs a chain of one-shot timers on a message-only window. Start arms the first; each tick
 * processes the application's messages and arms the next, and a null application ends the chain.
 */
#include "ui/win32/ModalTicker.h"

#include <algorithm>
#include <climits>

namespace ui::win32 {

namespace {

constexpr UINT_PTR TimerId = 1;

}  // namespace

ModalTicker::ModalTicker() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = WindowProc;
  info.hInstance = GetModuleHandleW(nullptr);
  info.lpszClassName = L"Mv90ModalTicker";
  RegisterClassExW(&info);
  window_ = CreateWindowExW(0, info.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, info.hInstance, nullptr);
  // Until this is set, WindowProc finds null and leaves messages to the default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
}

ModalTicker::~ModalTicker() { DestroyWindow(window_); }

void ModalTicker::Start(Application* app) {
  app_ = app;
  Arm();
}

// A Win32 timer counts whole milliseconds, so the tick comes at the deadline or just after.
void ModalTicker::Arm() {
  KillTimer(window_, TimerId);
  if (!app_) return;
  const int64_t dueUs = app_->NextTimerDueUs();
  // INT64_MAX means that no timer is due.
  if (dueUs == INT64_MAX) return;
  const int64_t waitUs = std::max<int64_t>(0, dueUs - app_->Clock().NowUs());
  // Rounded up, so 1500 microseconds wait 2 milliseconds.
  SetTimer(window_, TimerId, UINT(std::min<int64_t>((waitUs + 999) / 1000, INT_MAX)), nullptr);
}

void ModalTicker::Tick() {
  // A Win32 timer repeats until killed. Arm comes after the processing, which may change the next
  // deadline.
  KillTimer(window_, TimerId);
  if (app_) app_->ProcessMessages();
  Arm();
}

LRESULT CALLBACK ModalTicker::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ModalTicker*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_TIMER && self) {
    self->Tick();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ui::win32
