// The model's timers keep ticking while a native modal loop runs (a message box, the save
// dialog), as a message-driven timer does: a Win32 timer wakes that loop at the model's
// next deadline, and its tick processes the model's messages.
#pragma once

#include "ui/Application.h"
#include "ui/win32/Win32.h"

namespace ui::win32 {

class ModalTicker {
 public:
  ModalTicker();
  ~ModalTicker();
  ModalTicker(const ModalTicker&) = delete;
  ModalTicker& operator=(const ModalTicker&) = delete;

  // Runs loop (which runs the native modal loop) with the model's timers ticking.
  template <class F>
  auto Run(Application& app, F&& loop) {
    struct Scope {
      ModalTicker& ticker;
      Application* outer;
      Scope(ModalTicker& t, Application& app) : ticker(t), outer(t.app_) { ticker.Start(&app); }
      ~Scope() { ticker.Start(outer); }
    } scope(*this, app);
    return loop();
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Ticks for app from now on (nullptr: no more).
  void Start(Application* app);
  void Arm();
  void Tick();

  HWND window_ = nullptr;
  Application* app_ = nullptr;
};

}  // namespace ui::win32
