// The backend of the Windows desktop: every form is a native window, user input goes back
// into the model, and the message loop waits in MsgWaitForMultipleObjects until input
// arrives or the next timer of the model is due. The header keeps clear of the Win32
// headers, which the program's entry does not see: window handles are held as void*.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "ui/Backend.h"

namespace ui {
namespace win32 {
class FormWindow;
class ModalTicker;
}  // namespace win32

class Win32Backend final : public Backend {
 public:
  explicit Win32Backend(platform::Clock& clock);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void FormDestroyed(Form& form) override;
  void PumpInput(Application& app) override;
  void WaitForInput(Application& app, int64_t deadlineUs) override;
  ModalResult ShowMessageBox(Application& app, const MessageBoxSpec& spec) override;
  bool RunSaveDialog(Application& app, SaveDialog& dialog) override;

 private:
  win32::FormWindow* WindowOf(const Form* form) const;
  // The window a message box or dialog belongs to: the innermost modal form, else the main form.
  void* OwnerWindow(Application& app) const;
  void DisableOthers(const Form& modal);
  void EnableAgain(const Form& modal);

  platform::Clock& clock_;
  std::map<const Form*, std::unique_ptr<win32::FormWindow>> windows_;
  // The windows a modal form disabled while it is shown.
  std::map<const Form*, std::vector<void*>> disabled_;
  std::unique_ptr<win32::ModalTicker> ticker_;
};

}  // namespace ui
