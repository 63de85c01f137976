// Labels and edit boxes. An edit box takes every typed character through the model
// (Edit::TypeKey), so the form's key filters see each one before the text changes.
#include <algorithm>
#include <string>

#include "ui/Form.h"
#include "ui/Text.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

class LabelView final : public ControlView {
 public:
  explicit LabelView(Label& label) : ControlView(label, *new Fl_Box(0, 0, 0, 0)), label_(label) {
    Widget().box(FL_NO_BOX);
  }

 protected:
  // A label grows to show its whole text, as an auto-sized Windows label does; a
  // right-aligned one grows to the left.
  void Place(int x, int y, int w, int h) override {
    const std::string text = TextLines(label_.Caption());
    int textW = 0, textH = 0;
    fl_font(FontFace(label_.Font()), FontSize(label_.Font()));
    fl_measure(text.c_str(), textW, textH, 0);
    const int width = std::max(w, textW), height = std::max(h, textH);
    if (label_.RightAligned) x -= width - w;
    Widget().resize(x, y, width, height);
  }

  void SyncContent() override {
    Fl_Widget& box = Widget();
    box.align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | (label_.RightAligned ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT));
    const std::string text = TextLines(label_.Caption());
    if (!box.label() || text != box.label()) box.copy_label(text.c_str());
  }

 private:
  Label& label_;
};

class EditView;

// An input field whose text belongs to the model: typed characters, backspace and pasted text
// go to Edit::TypeKey; moving the cursor, selecting and copying stay with the field; any other
// key that would change the text is swallowed.
class EditInput final : public Fl_Input {
 public:
  explicit EditInput(EditView& view) : Fl_Input(0, 0, 0, 0), view_(view) {}
  int handle(int event) override;

 private:
  int HandleKey();
  EditView& view_;
};

class EditView final : public ControlView {
 public:
  explicit EditView(Edit& edit) : ControlView(edit, *new EditInput(*this)), edit_(edit) {}

  EditInput& Input() const { return static_cast<EditInput&>(Widget()); }

  void Type(const std::u16string& keys) {
    UserInput([&] {
      for (char16_t key : keys) edit_.TypeKey(key);
    });
  }

 protected:
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Input().textfont(face);
    Input().textsize(size);
  }

  void SyncContent() override {
    Input().readonly(edit_.ReadOnly() ? 1 : 0);
    if (edit_.Text() == Input().value()) return;
    Input().value(edit_.Text().c_str());
    Input().position(Input().size());
  }

 private:
  Edit& edit_;
};

bool IsNavigationKey(int key) {
  return key == FL_Left || key == FL_Right || key == FL_Home || key == FL_End || key == FL_Up || key == FL_Down;
}

// Select all, copy and paste; paste comes back as an FL_PASTE event.
bool IsClipboardKey(int key, int state) {
  if (state & FL_CTRL) return key == 'a' || key == 'c' || key == 'v' || key == FL_Insert;
  return key == FL_Insert && (state & FL_SHIFT);
}

int EditInput::handle(int event) {
  if (event == FL_PASTE) {
    std::u16string keys;
    for (char16_t c : Utf8ToUtf16(Fl::event_text()))
      if (c >= 0x20) keys += c;
    view_.Type(keys);
    return 1;
  }
  return event == FL_KEYBOARD ? HandleKey() : Fl_Input::handle(event);
}

int EditInput::HandleKey() {
  const int key = Fl::event_key();
  const int state = Fl::event_state();
  // Tab moves the focus, Alt and Meta make short-cuts: both belong to the form.
  if (key == FL_Tab || (state & (FL_ALT | FL_META))) return 0;
  if (IsNavigationKey(key) || IsClipboardKey(key, state)) return Fl_Input::handle(FL_KEYBOARD);
  if (key == FL_BackSpace) {
    view_.Type(std::u16string(1, char16_t(VK_BACK)));
  } else if (!(state & FL_CTRL) && Fl::event_length() > 0 && static_cast<unsigned char>(Fl::event_text()[0]) >= 0x20) {
    view_.Type(Utf8ToUtf16(Fl::event_text()));
  }
  return 1;
}

}  // namespace

std::unique_ptr<ControlView> MakeTextView(Control& control) {
  if (auto* label = dynamic_cast<Label*>(&control)) return std::make_unique<LabelView>(*label);
  if (auto* edit = dynamic_cast<Edit*>(&control)) return std::make_unique<EditView>(*edit);
  return nullptr;
}

}  // namespace ui::fltk
