// Buttons, check boxes and speed buttons. A speed button shows the model's Down state; while the mouse
// holds it, it looks pressed whatever that state is, as a Windows speed button does.
#include "ui/Controls.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

class ButtonView final : public ControlView {
 public:
  explicit ButtonView(Button& button) : ControlView(button, *new Fl_Button(0, 0, 0, 0)), button_(button) {
    Widget().callback(Activated, this);
  }

 protected:
  void SyncContent() override {
    if (!Widget().label() || button_.Caption() != Widget().label()) Widget().copy_label(button_.Caption().c_str());
  }
  void OnActivate(Fl_Widget&) override {
    UserInput([this] { button_.Click(); });
  }

 private:
  Button& button_;
};

// The box follows the model: a click toggles the model, and the widget shows what it holds.
class CheckBoxView final : public ControlView {
 public:
  explicit CheckBoxView(CheckBox& box) : ControlView(box, *new Fl_Check_Button(0, 0, 0, 0)), box_(box) {
    Widget().callback(Activated, this);
  }

 protected:
  void SyncContent() override {
    if (!Widget().label() || box_.Caption() != Widget().label()) Widget().copy_label(box_.Caption().c_str());
    static_cast<Fl_Check_Button&>(Widget()).value(box_.Checked() ? 1 : 0);
  }
  void OnActivate(Fl_Widget&) override {
    UserInput([this] { box_.Click(); });
  }

 private:
  CheckBox& box_;
};

// A button that is pressed while the mouse holds it and otherwise shows the value it is given;
// a release over it fires the callback.
class SpeedButtonWidget final : public Fl_Button {
 public:
  SpeedButtonWidget() : Fl_Button(0, 0, 0, 0) {
    clear_visible_focus();
    selection_color(fl_rgb_color(0xD8, 0xD8, 0xD8));  // a pressed face a shade darker
  }
  void Show(bool down) {
    down_ = down;
    value(down ? 1 : 0);
  }
  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
      case FL_DRAG:
        value(Fl::event_inside(this) || down_ ? 1 : 0);
        return 1;
      case FL_RELEASE:
        value(down_ ? 1 : 0);
        if (Fl::event_inside(this)) do_callback();
        return 1;
      default:
        return Fl_Button::handle(event);
    }
  }

 private:
  bool down_ = false;
};

class SpeedButtonView final : public ControlView {
 public:
  explicit SpeedButtonView(SpeedButton& button) : ControlView(button, *new SpeedButtonWidget), button_(button) {
    Widget().callback(Activated, this);
  }

 protected:
  void SyncContent() override {
    if (!Widget().label() || button_.Caption() != Widget().label()) Widget().copy_label(button_.Caption().c_str());
    static_cast<SpeedButtonWidget&>(Widget()).Show(button_.Down());
  }
  void OnActivate(Fl_Widget&) override {
    UserInput([this] { button_.Click(); });
  }

 private:
  SpeedButton& button_;
};

}  // namespace

std::unique_ptr<ControlView> MakeButtonView(Control& control) {
  if (auto* button = dynamic_cast<Button*>(&control)) return std::make_unique<ButtonView>(*button);
  if (auto* speed = dynamic_cast<SpeedButton*>(&control)) return std::make_unique<SpeedButtonView>(*speed);
  if (auto* box = dynamic_cast<CheckBox*>(&control)) return std::make_unique<CheckBoxView>(*box);
  return nullptr;
}

}  // namespace ui::fltk
