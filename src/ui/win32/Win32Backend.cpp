#include "ui/win32/Win32Backend.h"

#include <algorithm>
#include <climits>

#include "ui/Application.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/MessageBox.h"
#include "ui/win32/ModalTicker.h"
#include "ui/win32/SaveFileDialog.h"
#include "ui/win32/Win32.h"

namespace ui {

namespace {

bool IsMouseDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN;
}

// The message box and the save dialog are dialogs of the system's; their keys (Tab, Enter,
// Esc) are handled by the dialog manager.
bool IsSystemDialog(HWND window) {
  wchar_t name[8] = {};
  GetClassNameW(window, name, 8);
  return lstrcmpW(name, L"#32770") == 0;
}

// A message for a form's window sees the model's key handling first and the dialog manager
// (Tab order, arrows in a radio group) second; the model hears where the focus went.
void Deliver(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (win32::FormWindow* form = win32::FormWindow::Of(root)) {
    if (form->PreviewKey(message)) return;
    if (!IsDialogMessageW(root, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The message's handler may have closed the form.
    if (win32::FormWindow* still = win32::FormWindow::Of(root)) still->NoteFocus(IsMouseDown(message.message));
    return;
  }
  if (root && IsSystemDialog(root) && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

Win32Backend::Win32Backend(platform::Clock& clock) : clock_(clock) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  ticker_ = std::make_unique<win32::ModalTicker>();
}

Win32Backend::~Win32Backend() = default;

win32::FormWindow* Win32Backend::WindowOf(const Form* form) const {
  const auto found = windows_.find(form);
  return found == windows_.end() ? nullptr : found->second.get();
}

void Win32Backend::ShowForm(Form& form) {
  win32::FormWindow* window = WindowOf(&form);
  if (!window) {
    const win32::FormWindow* main = WindowOf(form.App().MainForm());
    HWND owner = main ? main->Handle() : nullptr;  // a dialog stays above the main window
    auto made = std::make_unique<win32::FormWindow>(form, owner);
    window = made.get();
    windows_[&form] = std::move(made);
    window->PlaceOnScreen(owner);
  }
  if (form.Modal()) DisableOthers(form);
  window->Show();
}

void Win32Backend::HideForm(Form& form) {
  // The owner is enabled first, so that Windows activates it when the modal form goes.
  EnableAgain(form);
  if (win32::FormWindow* window = WindowOf(&form)) window->Hide();
}

// The controls of the form are gone by now: its windows report nothing more while they go.
void Win32Backend::FormDestroyed(Form& form) {
  EnableAgain(form);
  const auto found = windows_.find(&form);
  if (found == windows_.end()) return;
  found->second->Detach();
  windows_.erase(found);
}

void Win32Backend::DisableOthers(const Form& modal) {
  auto& disabled = disabled_[&modal];
  for (const auto& [form, window] : windows_)
    if (form != &modal && IsWindowVisible(window->Handle()) && IsWindowEnabled(window->Handle())) {
      EnableWindow(window->Handle(), FALSE);
      disabled.push_back(window->Handle());
    }
}

void Win32Backend::EnableAgain(const Form& modal) {
  const auto found = disabled_.find(&modal);
  if (found == disabled_.end()) return;
  for (void* window : found->second)
    if (IsWindow(HWND(window))) EnableWindow(HWND(window), TRUE);
  disabled_.erase(found);
}

void Win32Backend::PumpInput(Application&) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Deliver(message);
}

// The wait ends at the deadline, rounded up to the millisecond, or at the first input.
void Win32Backend::WaitForInput(Application&, int64_t deadlineUs) {
  DWORD timeoutMs = INFINITE;
  if (deadlineUs != INT64_MAX) {
    const int64_t waitUs = deadlineUs - clock_.NowUs();
    if (waitUs <= 0) return;
    timeoutMs = DWORD(std::min<int64_t>((waitUs + 999) / 1000, INFINITE - 1));
  }
  MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void* Win32Backend::OwnerWindow(Application& app) const {
  const Form* owner = app.ModalForm() ? app.ModalForm() : app.MainForm();
  const win32::FormWindow* window = WindowOf(owner);
  return window && IsWindowVisible(window->Handle()) ? window->Handle() : nullptr;
}

ModalResult Win32Backend::ShowMessageBox(Application& app, const MessageBoxSpec& spec) {
  HWND owner = HWND(OwnerWindow(app));
  return ticker_->Run(app, [&] { return win32::RunMessageBox(spec, owner); });
}

bool Win32Backend::RunSaveDialog(Application& app, SaveDialog& dialog) {
  HWND owner = HWND(OwnerWindow(app));
  return ticker_->Run(app, [&] { return win32::RunSaveFileDialog(dialog, owner); });
}

}  // namespace ui
