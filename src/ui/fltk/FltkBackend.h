// The backend of the Linux desktop: every form is an FLTK window, user input goes back into
// the model, and the message loop waits in Fl::wait until input arrives or the next timer of
// the model is due.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/Clock.h"
#include "ui/Backend.h"

namespace ui {
namespace fltk {
class FormWindow;
}

class FltkBackend final : public Backend {
 public:
  explicit FltkBackend(platform::Clock& clock);
  ~FltkBackend() override;
  FltkBackend(const FltkBackend&) = delete;
  FltkBackend& operator=(const FltkBackend&) = delete;

  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void FormDestroyed(Form& form) override;
  void PumpInput(Application& app) override;
  void WaitForInput(Application& app, int64_t deadlineUs) override;
  ModalResult ShowMessageBox(Application& app, const MessageBoxSpec& spec) override;
  bool RunSaveDialog(Application& app, SaveDialog& dialog) override;

 private:
  fltk::FormWindow* WindowOf(const Form* form) const;
  void ReleaseHeldDraws();
  int64_t HeldUntilUs() const;
  static bool DrawsOnFlush();

  platform::Clock& clock_;
  // Owned by FLTK; a destroyed form's window is handed to Fl::delete_widget.
  std::map<const Form*, fltk::FormWindow*> windows_;
  // The pump looks for input again from this time on (clock microseconds).
  static constexpr int64_t LookIntervalUs = 1000;
  // How late after their frame changes held back may be drawn.
  static constexpr int64_t HeldDrawLatenessUs = 10'000;
  int64_t nextLookUs_ = 0;
};

}  // namespace ui
