#include "ui/fltk/FltkBackend.h"

#include <algorithm>
#include <climits>

#include "ui/Application.h"
#include "ui/fltk/Display.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/FormWindow.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/MessageBox.h"
#include "ui/fltk/SaveFileDialog.h"
#include "ui/fltk/WindowFrame.h"
#include "ui/fltk/WindowIcon.h"
#include "ui/fltk/WindowTitle.h"

namespace ui {

FltkBackend::FltkBackend(platform::Clock& clock) : clock_(clock) {
  fltk::ApplyLook();
  fltk::UseWindowIcon();
  Fl::event_dispatch(fltk::FormWindow::DispatchEvent);
}

FltkBackend::~FltkBackend() { Fl::event_dispatch(nullptr); }

fltk::FormWindow* FltkBackend::WindowOf(const Form* form) const {
  const auto found = windows_.find(form);
  return found == windows_.end() ? nullptr : found->second;
}

void FltkBackend::ShowForm(Form& form) {
  fltk::FormWindow* window = WindowOf(&form);
  if (!window) {
    fltk::OpenDisplay();  // the widgets measure their texts as they are built
    window = new fltk::FormWindow(form, &clock_);
    fltk::FormWindow* main = WindowOf(form.App().MainForm());
    window->PlaceOnScreen(main);
    if (main != window) window->SetOwner(main);
    windows_[&form] = window;
  }
  window->BuildViews();
  if (form.Modal())
    window->set_modal();
  else
    window->clear_modal_states();
  window->show();
  window->FocusActiveControl();
}

void FltkBackend::HideForm(Form& form) {
  if (fltk::FormWindow* window = WindowOf(&form)) window->hide();
}

// The controls of the form are gone by now: the window leaves them alone, is hidden at once and
// is deleted when FLTK next processes events, so that no callback still on the stack loses its
// widget.
void FltkBackend::FormDestroyed(Form& form) {
  fltk::FormWindow* window = WindowOf(&form);
  if (!window) return;
  window->Detach();
  windows_.erase(&form);
  window->hide();
  Fl::delete_widget(window);
}

// Fl::check selects, flushes and reads the X connection even when nothing is pending, and
// the reply timer pumps several times an exchange. So the pump looks for input at most once
// a millisecond, and then through Fl::ready, which answers from FLTK's queue, its due
// time-outs and one select; whatever is to be drawn is drawn at every pump all the same. A
// bounded wait has just dispatched whatever arrived and counts as a look (FLTK runs the
// time-outs that fell due meanwhile at the start of its next wait, which the model's near
// deadline brings); after an unbounded one, which ends early only for input or one of
// FLTK's time-outs, the pump looks.
void FltkBackend::PumpInput(Application&) {
  fltk::OpenDisplay();
  ReleaseHeldDraws();
  const int64_t nowUs = clock_.NowUs();
  if (nowUs >= nextLookUs_) {
    nextLookUs_ = nowUs + LookIntervalUs;
    if (Fl::ready()) {
      Fl::check();
      return;
    }
  }
  if (Fl::damage() && DrawsOnFlush()) Fl::flush();
}

// Changes a window holds back are drawn by the first pump or wait after their frame is due;
// a wait of its own ends for them only when none comes within HeldDrawLatenessUs, so that
// while the reply timer ticks they cost no wake-up of their own.
void FltkBackend::WaitForInput(Application&, int64_t deadlineUs) {
  ReleaseHeldDraws();
  const int64_t heldUntilUs = HeldUntilUs();
  if (heldUntilUs != INT64_MAX) deadlineUs = std::min(deadlineUs, heldUntilUs + HeldDrawLatenessUs);
  if (deadlineUs == INT64_MAX) {
    Fl::wait(1e20);  // FLTK's "forever": blocks until an event arrives
    nextLookUs_ = 0;
    return;
  }
  const int64_t waitUs = deadlineUs - clock_.NowUs();
  if (waitUs <= 0) return;
  Fl::wait(double(waitUs) / 1e6);
  nextLookUs_ = clock_.NowUs() + LookIntervalUs;
}

void FltkBackend::ReleaseHeldDraws() {
  for (const auto& [form, window] : windows_) window->ReleaseHeld();
}

int64_t FltkBackend::HeldUntilUs() const {
  int64_t untilUs = INT64_MAX;
  for (const auto& [form, window] : windows_) untilUs = std::min(untilUs, window->HeldUntilUs());
  return untilUs;
}

// Whether a flush would draw in any window: the form windows may hold their changes back.
bool FltkBackend::DrawsOnFlush() {
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
    auto* formWindow = dynamic_cast<fltk::FormWindow*>(window);
    if (formWindow ? formWindow->DrawsOnFlush() : window->damage() != 0) return true;
  }
  return false;
}

ModalResult FltkBackend::ShowMessageBox(Application& app, const MessageBoxSpec& spec) {
  fltk::OpenDisplay();
  const Form* owner = app.ModalForm() ? app.ModalForm() : app.MainForm();
  return fltk::RunMessageBox(app, spec, WindowOf(owner));
}

bool FltkBackend::RunSaveDialog(Application& app, SaveDialog& dialog) {
  fltk::OpenDisplay();
  return fltk::RunSaveFileDialog(app, dialog);
}

}  // namespace ui
