#include "ui/fltk/FormWindow.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "ui/Application.h"
#include "ui/Layout.h"
#include "ui/ViewSync.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Keys.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/WindowFrame.h"
#include "ui/fltk/WindowTitle.h"

namespace ui::fltk {

FormWindow::FormWindow(Form& form, const platform::Clock* clock)
    : Fl_Double_Window(form.Width(), form.Height()), form_(form), clock_(clock) {
  end();
  resizable(nullptr);
  if (form.Border == BorderStyle::Dialog) {
    // A dialog too narrow for its caption beside the buttons a window manager may add grows
    // by as much, its controls in the middle.
    const int width = std::max(form.Width(), TitleBarW(form.Caption()));
    marginW_ = (width - form.Width()) / 2;
    size(form.Width() + 2 * marginW_, form.Height());
    size_range(w(), h(), w(), h());
  } else
    size_range(std::max(1, form.MinClientWidth), std::max(1, form.MinClientHeight));
  copy_label(form.Caption().c_str());
  callback(CloseBoxPressed);
  BuildViews();
  form_.SetObserver(this);
}

FormWindow::~FormWindow() {
  if (!detached_)
    for (const auto& view : views_) view->Release();
}

void FormWindow::BuildViews() { Build(form_, *this); }

namespace {

// Gives the focus to the first control under parent, in tab order, whose widget takes it.
bool FocusFirst(const Control& parent) {
  for (const Control* child : InTabOrder(parent)) {
    ControlView* view = ControlView::Of(*child);
    if (!view) continue;
    if (view->Container() ? FocusFirst(*child) : view->Widget().take_focus() != 0) return true;
  }
  return false;
}

}  // namespace

// Children are created in their tab order, which is the order FLTK moves the focus in.
void FormWindow::Build(Control& parent, Fl_Group& container) {
  for (Control* child : InTabOrder(parent)) {
    ControlView* view = ControlView::Of(*child);
    if (!view) {
      auto made = MakeView(*child);
      if (!made) continue;
      view = made.get();
      views_.push_back(std::move(made));
      container.add(view->Widget());
      view->Sync();
    }
    if (Fl_Group* inner = view->Container()) Build(*child, *inner);
  }
}

void FormWindow::PlaceOnScreen(Fl_Window* mainWindow) {
  if (form_.Position == FormPosition::Designed) {
    position(form_.Left(), form_.Top());
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  if (form_.Position == FormPosition::MainFormCenter && mainWindow && mainWindow != this && mainWindow->shown()) {
    x = mainWindow->x();
    y = mainWindow->y();
    w = mainWindow->w();
    h = mainWindow->h();
  } else {
    Fl::screen_work_area(x, y, w, h);
  }
  position(std::max(0, x + (w - this->w()) / 2), std::max(0, y + (h - this->h()) / 2));
}

// A form with no active control starts, as on Windows, at the first control of its tab order
// that takes the focus; without a focused widget the Tab key would move nowhere.
void FormWindow::FocusActiveControl() {
  ControlView* view = form_.ActiveControl ? ControlView::Of(*form_.ActiveControl) : nullptr;
  if (!view || !view->Widget().take_focus()) FocusFirst(form_);
}

void FormWindow::ControlChanged(Control& control) {
  if (&control == &form_) {
    if (!label() || form_.Caption() != label()) {
      copy_label(form_.Caption().c_str());
      WriteTitleForX(*this);
    }
    return;
  }
  if (!SyncChanged<ControlView>(control, [this] { BuildViews(); })) return;
  // A panel's repaint shows at once, even in the middle of a long handler.
  if (dynamic_cast<Panel*>(&control) && shown()) {
    drawNow_ = true;
    Fl::flush();
  }
}

bool FormWindow::HoldsDraw() const {
  return clock_ && !drawNow_ && !(damage() & FL_DAMAGE_EXPOSE) && clock_->NowUs() < lastDrawUs_ + FrameIntervalUs;
}

// Held back, the changed widgets keep their damage while FLTK clears the window's and its
// damaged region: when the frame comes, the whole window is marked, and so nothing damaged
// meanwhile is clipped away. The window's own damage is kept apart: it is the background
// under the widgets with no box (a label's new text, a focus frame taken away), which
// their own damage would draw over without it.
void FormWindow::flush() {
  if (HoldsDraw()) {
    held_ = true;
    heldBackground_ |= damage() & ~FL_DAMAGE_CHILD;
    return;
  }
  if (held_) DamageHeld();
  if (clock_) lastDrawUs_ = clock_->NowUs();
  drawNow_ = false;
  Fl_Double_Window::flush();
}

int64_t FormWindow::HeldUntilUs() const {
  return (held_ || damage()) && HoldsDraw() ? lastDrawUs_ + FrameIntervalUs : INT64_MAX;
}

bool FormWindow::DrawsOnFlush() const { return damage() && !HoldsDraw(); }

void FormWindow::ReleaseHeld() {
  if (held_ && !HoldsDraw()) DamageHeld();
}

void FormWindow::DamageHeld() {
  held_ = false;
  damage(FL_DAMAGE_CHILD | std::exchange(heldBackground_, 0));
}

int FormWindow::handle(int event) {
  if (event == FL_SHOW && shown()) {
    WriteTitleForX(*this);
    WriteFrameForX(*this, {.Sizeable = form_.Border == BorderStyle::Sizeable,
                           .SystemMenu = form_.SystemMenu,
                           .Dialog = owner_ != nullptr,
                           .Owner = owner_});
  }
  return Fl_Double_Window::handle(event);
}

void FormWindow::resize(int x, int y, int w, int h) {
  const bool sized = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (sized) SyncAligned<ControlView>(form_);
}

namespace {

bool IsUserInput(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYDOWN:
    case FL_KEYUP:
    case FL_PASTE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Keys go where FLTK sends them: to the modal window, else to the window of the focused
// widget, which is not always the window the X server reported the key in.
int FormWindow::DispatchEvent(int event, Fl_Window* window) {
  if (IsUserInput(event))
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
      if (auto* formWindow = dynamic_cast<FormWindow*>(w)) formWindow->drawNow_ = true;
  if (event == FL_KEYDOWN && !Fl::grab()) {
    Fl_Window* target = Fl::modal() ? Fl::modal() : (Fl::focus() ? Fl::focus()->top_window() : window);
    auto* formWindow = dynamic_cast<FormWindow*>(target);
    if (formWindow && formWindow->PreviewKey()) return 1;
  }
  return Fl::handle_(event, window);
}

bool FormWindow::PreviewKey() {
  const uint16_t key = VirtualKey(Fl::event_key());
  if (key == 0) return false;
  const int shift = ShiftState(Fl::event_state());
  Form& form = form_;
  Application& app = form.App();
  Control* focused = FocusedControl();
  bool used = false;
  app.Dispatch([&] { used = app.KeyDown(form, key, shift, focused); });
  ControlView* view = focused && !used ? ControlView::Of(*focused) : nullptr;
  return used || (view && view->KeyDown());
}

// The control whose widget holds the input focus: the focused widget or the nearest of its
// parents that shows a control (the field of a spin edit or of a combo box).
Control* FormWindow::FocusedControl() const {
  for (const Fl_Widget* w = Fl::focus(); w && w != this; w = w->parent())
    for (const auto& view : views_)
      if (&view->Widget() == w) return &view->Model();
  return nullptr;
}

// FLTK calls the window's callback for the close box and for Esc; Esc never closes a form.
void FormWindow::CloseBoxPressed(Fl_Widget* window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  Form& form = static_cast<FormWindow*>(window)->form_;
  form.App().Dispatch([&] { form.Close(); });
}

}  // namespace ui::fltk
