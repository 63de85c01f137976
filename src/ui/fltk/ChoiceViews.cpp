// Combo boxes (a drop-down list, or a drop-down with an edit field) and spin edits.
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/fltk/DropDown.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

// The items of a combo box as an FLTK menu, built from the item texts directly so that a
// '/' in a port name does not start a submenu.
class MenuItems {
 public:
  // True when the items changed and the menu was rebuilt.
  bool Set(const std::vector<std::string>& items) {
    if (items == source_) return false;
    source_ = items;
    labels_.clear();
    for (const auto& item : items) labels_.push_back(MenuLabel(item));
    menu_.assign(labels_.size() + 1, Fl_Menu_Item{});
    for (size_t i = 0; i < labels_.size(); ++i) menu_[i].text = labels_[i].c_str();
    return true;
  }
  const Fl_Menu_Item* Menu() const { return menu_.data(); }
  const Fl_Menu_Item* Item(int index) const {
    return index >= 0 && index < int(labels_.size()) ? &menu_[size_t(index)] : nullptr;
  }

 private:
  std::vector<std::string> source_;
  std::vector<std::string> labels_;
  std::vector<Fl_Menu_Item> menu_ = std::vector<Fl_Menu_Item>(1);
};

// A drop-down list whose list opens under it (FLTK's choice lays it over itself).
class DropDownChoice final : public Fl_Choice {
 public:
  DropDownChoice() : Fl_Choice(0, 0, 0, 0) {}
  int handle(int event) override {
    const bool opens = event == FL_PUSH || (event == FL_KEYBOARD && Fl::event_key() == ' ' &&
                                            !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)));
    if (!opens || !menu() || !menu()->text) return Fl_Choice::handle(event);
    if (Fl::visible_focus()) Fl::focus(this);
    if (const Fl_Menu_Item* item = DropDown(*this, *this); item && item != mvalue()) {
      redraw();
      picked(item);
    }
    return 1;
  }
};

// A combo box with an edit field whose arrow opens the list under the whole box, as wide as
// it (FLTK's opens a list as narrow as the arrow, under the arrow).
class DropDownInputChoice final : public Fl_Input_Choice {
 public:
  DropDownInputChoice() : Fl_Input_Choice(0, 0, 0, 0) {}
  int handle(int event) override {
    Fl_Menu_Button& arrow = *menubutton();
    if (event != FL_PUSH || !Fl::event_inside(&arrow) || !arrow.menu() || !arrow.menu()->text)
      return Fl_Input_Choice::handle(event);
    if (const Fl_Menu_Item* item = DropDown(arrow, *this)) arrow.picked(item);
    return 1;
  }
};

class ChoiceView final : public ControlView {
 public:
  explicit ChoiceView(ComboBox& combo) : ControlView(combo, *new DropDownChoice), combo_(combo) {
    Widget().callback(Activated, this);
  }

 protected:
  Fl_Choice& Choice() const { return static_cast<Fl_Choice&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Choice().textfont(face);
    Choice().textsize(size);
  }
  void SyncContent() override {
    if (items_.Set(combo_.Items())) Choice().menu(items_.Menu());
    Choice().value(items_.Item(combo_.ItemIndex()));
  }
  void OnActivate(Fl_Widget&) override {
    const int index = Choice().value();
    UserInput([&] { combo_.UserSelect(index); });
  }

 private:
  ComboBox& combo_;
  MenuItems items_;
};

// The edit field reports every change of its text; a pick from the menu selects the item.
// The field is the only tab stop, as in a Windows combo box.
class InputChoiceView final : public ControlView {
 public:
  explicit InputChoiceView(ComboBox& combo) : ControlView(combo, *new DropDownInputChoice), combo_(combo) {
    Box().end();
    Box().resizable(nullptr);
    Box().menubutton()->clear_visible_focus();
    Box().menubutton()->callback(Activated, this);
    Box().input()->callback(Activated, this);
    Box().input()->when(FL_WHEN_CHANGED);
  }

 protected:
  Fl_Input_Choice& Box() const { return static_cast<Fl_Input_Choice&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Box().textfont(face);
    Box().textsize(size);
    Box().menubutton()->textfont(face);
    Box().menubutton()->textsize(size);
  }
  void SyncContent() override {
    if (items_.Set(combo_.Items())) Box().menubutton()->menu(items_.Menu());
    Box().menubutton()->value(items_.Item(combo_.ItemIndex()));
    if (combo_.Text() != Box().input()->value()) Box().input()->value(combo_.Text().c_str());
  }
  void OnActivate(Fl_Widget& source) override {
    if (&source == Box().menubutton()) {
      const int index = Box().menubutton()->value();
      UserInput([&] { combo_.UserSelect(index); });
    } else {
      const std::string text = Box().input()->value();
      UserInput([&] { combo_.UserType(text); });
    }
  }

 private:
  ComboBox& combo_;
  MenuItems items_;
};

// Fl_Spinner wraps round at its limits; a Windows spin edit stops there, so a step over a
// limit keeps the value.
class SpinView final : public ControlView {
 public:
  explicit SpinView(SpinEdit& spin) : ControlView(spin, *new Fl_Spinner(0, 0, 0, 0)), spin_(spin) {
    Spinner().end();
    Spinner().type(FL_INT_INPUT);
    Spinner().step(1);
    Spinner().value(spin.Value());
    Spinner().callback(Activated, this);
    Field().when(FL_WHEN_CHANGED);
  }

 protected:
  Fl_Spinner& Spinner() const { return static_cast<Fl_Spinner&>(Widget()); }
  // The spinner's children: the input field, then the up and the down button.
  Fl_Input& Field() const { return static_cast<Fl_Input&>(*Spinner().child(0)); }
  // A step by the arrow key, or by the mouse on the button (its first press and repeats).
  bool Stepping(int child, int key) const {
    return Fl::event_key() == key || (Fl::event_key() > FL_Button && Fl::event_inside(Spinner().child(child)));
  }

  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Spinner().textfont(face);
    Spinner().textsize(size);
  }
  void SyncContent() override {
    const bool limited = spin_.MaxValue > spin_.MinValue;
    Spinner().range(limited ? spin_.MinValue : -2147483647.0, limited ? spin_.MaxValue : 2147483647.0);
    Field().maximum_size(spin_.MaxLength > 0 ? spin_.MaxLength : 32767);
    if (int(Spinner().value()) != spin_.Value()) Spinner().value(spin_.Value());
  }
  void OnActivate(Fl_Widget&) override {
    int value = int(Spinner().value());
    const int old = spin_.Value();
    if (spin_.MaxValue > spin_.MinValue) {
      if (old == spin_.MaxValue && value == spin_.MinValue && Stepping(1, FL_Up)) value = old;
      if (old == spin_.MinValue && value == spin_.MaxValue && Stepping(2, FL_Down)) value = old;
    }
    UserInput([&] { spin_.SetValue(value); });
  }

 private:
  SpinEdit& spin_;
};

}  // namespace

std::unique_ptr<ControlView> MakeChoiceView(Control& control) {
  if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    if (combo->Style == ComboStyle::DropDownList) return std::make_unique<ChoiceView>(*combo);
    return std::make_unique<InputChoiceView>(*combo);
  }
  if (auto* spin = dynamic_cast<SpinEdit*>(&control)) return std::make_unique<SpinView>(*spin);
  return nullptr;
}

}  // namespace ui::fltk
