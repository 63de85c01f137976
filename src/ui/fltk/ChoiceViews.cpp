// Combo boxes (a drop-down list, or a drop-down with an edit field) and spin edits.
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/fltk/DropDown.h"
#include "ui/fltk/FieldInput.h"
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
  bool KeyDown() override { return ListKeyDown(Choice(), Choice()); }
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
  bool KeyDown() override { return ListKeyDown(*Box().menubutton(), Box()); }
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

// A spin edit: its field, edited by the model, and the up and down arrows on its right, as
// FLTK's spinner lays them out. The arrows and the Up and Down keys step the model, which
// stops at the limits; the typed text is limited only when the field loses the focus.
class SpinBox final : public Fl_Group {
 public:
  explicit SpinBox(SpinEdit& spin)
      : Fl_Group(0, 0, 0, 0), Field(spin), Up(0, 0, 0, 0, "@-42<"), Down(0, 0, 0, 0, "@-42>") {
    end();
    resizable(nullptr);
    for (Fl_Repeat_Button* arrow : {&Up, &Down}) {
      arrow->labelsize(8);
      arrow->clear_visible_focus();
    }
  }
  void resize(int x, int y, int w, int h) override {
    Fl_Widget::resize(x, y, w, h);
    const int arrowW = h / 2 + 2;
    Field.resize(x, y, w - arrowW, h);
    Up.resize(x + w - arrowW, y, arrowW, h / 2);
    Down.resize(x + w - arrowW, y + h / 2, arrowW, h - h / 2);
  }
  FieldInput Field;
  Fl_Repeat_Button Up, Down;
};

class SpinView final : public ControlView {
 public:
  explicit SpinView(SpinEdit& spin) : ControlView(spin, *new SpinBox(spin)), spin_(spin) {
    Box().Up.callback(Stepped, this);
    Box().Down.callback(Stepped, this);
    Box().Field.OnStep = [this](int delta) { Step(delta); };
  }

 protected:
  SpinBox& Box() const { return static_cast<SpinBox&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Box().Field.textfont(face);
    Box().Field.textsize(size);
  }
  void SyncContent() override { Box().Field.Show(); }

 private:
  static void Stepped(Fl_Widget* arrow, void* view) {
    auto& self = *static_cast<SpinView*>(view);
    self.Step(arrow == &self.Box().Up ? 1 : -1);
  }
  void Step(int delta) {
    UserInput([&] { spin_.Step(delta); });
  }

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
