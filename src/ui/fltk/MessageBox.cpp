#include "ui/fltk/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/fltk/Fltk.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/MessageIcon.h"
#include "ui/fltk/WindowFrame.h"
#include "ui/fltk/WindowTitle.h"

namespace ui::fltk {

namespace {

constexpr int Margin = 12;
constexpr int ButtonW = 75, ButtonH = 23, ButtonGap = 6;

// Lines of text drawn as they are: no '@' symbols, blanks kept.
class TextBlock final : public Fl_Widget {
 public:
  TextBlock(int x, int y, int w, int h, std::string text) : Fl_Widget(x, y, w, h), text_(std::move(text)) {}

 protected:
  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE, nullptr, 0);
  }

 private:
  std::string text_;
};

struct Choice {
  const char* Caption;
  ModalResult Result;
};

class MessageWindow final : public Fl_Double_Window {
 public:
  MessageWindow(const MessageBoxSpec& spec, std::vector<Choice> choices, Fl_Window* owner);
  ModalResult Result() const { return result_; }
  int handle(int event) override;

 private:
  // Esc and the close box answer a box with one button; a Yes/No box must be answered.
  void Dismiss() {
    if (choices_.size() == 1) result_ = choices_.front().Result;
  }
  static void Chosen(Fl_Widget* button, void* window);
  static void Closed(Fl_Widget* window, void*) { static_cast<MessageWindow*>(window)->Dismiss(); }

  std::vector<Choice> choices_;
  Fl_Window* owner_;
  std::vector<Fl_Button*> buttons_;
  ModalResult result_ = ModalResult::None;
};

MessageWindow::MessageWindow(const MessageBoxSpec& spec, std::vector<Choice> choices, Fl_Window* owner)
    : Fl_Double_Window(0, 0), choices_(std::move(choices)), owner_(owner) {
  const Fl_Font face = FontFace(Font{});
  const Fl_Fontsize fontSize = FontSize(Font{});
  const std::string text = TextLines(spec.Text);
  int textW = 0, textH = 0;
  fl_font(face, fontSize);
  fl_measure(text.c_str(), textW, textH, 0);

  const bool icon = spec.Icon != MessageIcon::None;
  const int textX = Margin + (icon ? MessageIconBox::Size + Margin : 0);
  const int contentH = std::max(textH, icon ? MessageIconBox::Size : 0);
  const int buttonsW = int(choices_.size()) * (ButtonW + ButtonGap) - ButtonGap;
  const int width = std::max({textX + textW + Margin, buttonsW + 2 * Margin, TitleBarW(spec.Caption)});
  const int buttonY = Margin + contentH + Margin;
  size(width, buttonY + ButtonH + Margin);

  if (icon) new MessageIconBox(Margin, Margin, spec.Icon);
  auto* block = new TextBlock(textX, Margin + (contentH - textH) / 2, textW, textH, text);
  block->labelfont(face);
  block->labelsize(fontSize);
  int x = (width - buttonsW) / 2;
  for (const Choice& choice : choices_) {
    auto* button = new Fl_Button(x, buttonY, ButtonW, ButtonH, choice.Caption);
    button->labelfont(face);
    button->labelsize(fontSize);
    button->callback(Chosen, this);
    buttons_.push_back(button);
    x += ButtonW + ButtonGap;
  }
  end();
  copy_label(spec.Caption.c_str());
  callback(Closed);
  set_modal();
}

void MessageWindow::Chosen(Fl_Widget* button, void* window) {
  auto* self = static_cast<MessageWindow*>(window);
  const auto at = std::find(self->buttons_.begin(), self->buttons_.end(), button) - self->buttons_.begin();
  self->result_ = self->choices_[size_t(at)].Result;
}

// Enter chooses the focused button (the first when none has the focus), Esc dismisses. A
// Windows message box has a close button only when one answer can stand for closing it.
int MessageWindow::handle(int event) {
  if (event == FL_SHOW && shown()) {
    WriteTitleForX(*this);
    WriteFrameForX(*this, {.Sizeable = false, .SystemMenu = choices_.size() == 1, .Dialog = true, .Owner = owner_});
  }
  if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) {
      const auto focused = std::find(buttons_.begin(), buttons_.end(), Fl::focus());
      Chosen(focused == buttons_.end() ? buttons_.front() : *focused, this);
      return 1;
    }
    if (key == FL_Escape) {
      Dismiss();
      return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

void CentreOn(Fl_Window& window, Fl_Window* owner) {
  int x = 0, y = 0, w = 0, h = 0;
  if (owner && owner->shown()) {
    x = owner->x();
    y = owner->y();
    w = owner->w();
    h = owner->h();
  } else {
    Fl::screen_work_area(x, y, w, h);
  }
  window.position(std::max(0, x + (w - window.w()) / 2), std::max(0, y + (h - window.h()) / 2));
}

}  // namespace

ModalResult RunMessageBox(Application& app, const MessageBoxSpec& spec, Fl_Window* owner) {
  std::vector<Choice> choices{{"OK", ModalResult::Ok}};
  if (spec.Buttons == MessageButtons::YesNo) choices = {{"Да", ModalResult::Yes}, {"Нет", ModalResult::No}};
  Fl_Group::current(nullptr);
  MessageWindow window(spec, std::move(choices), owner);
  CentreOn(window, owner);
  window.show();
  // The box's own loop processes messages as the application's loop does: the model's
  // timers tick on while it waits for an answer.
  while (window.Result() == ModalResult::None && window.shown()) app.HandleMessage();
  window.hide();
  if (window.Result() == ModalResult::None)
    return spec.Buttons == MessageButtons::YesNo ? ModalResult::No : ModalResult::Ok;
  return window.Result();
}

}  // namespace ui::fltk
