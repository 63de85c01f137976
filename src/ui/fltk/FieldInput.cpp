#include "ui/fltk/FieldInput.h"

#include <string>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Text.h"
#include "ui/fltk/Keys.h"

namespace ui::fltk {

namespace {

// The X clipboard (Ctrl+C and the rest; the mouse's selection goes to the primary selection,
// as FLTK does it itself). A paste arrives later as an FL_PASTE event of the widget.
class XClipboard final : public Clipboard {
 public:
  explicit XClipboard(Fl_Widget& widget) : widget_(widget) {}
  void SetText(const std::string& text) override { Fl::copy(text.c_str(), int(text.size()), 1); }
  void PasteInto(TextField&) override { Fl::paste(widget_, 1); }

 private:
  Fl_Widget& widget_;
};

}  // namespace

template <class F>
void FieldInput::Edit(F&& edit) {
  Form* form = field_.OwnerForm();
  if (form && form->App().AcceptsInput(field_)) form->App().Dispatch(std::forward<F>(edit));
  Show();
}

void FieldInput::Show() {
  const std::string& text = field_.Text();
  if (text != value()) value(text.c_str());
  readonly(field_.ReadOnly() ? 1 : 0);
  position(Utf8Offset(text, field_.Caret()), Utf8Offset(text, field_.Anchor()));
}

int FieldInput::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
      return HandleKey();
    case FL_PASTE: {
      const std::string text = Fl::event_text();
      Edit([&] { field_.Paste(text); });
      return 1;
    }
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
      return HandleMouse(event);
    case FL_FOCUS: {
      const int taken = Fl_Input::handle(event);
      const bool byMouse = Fl::event() == FL_PUSH;
      Edit([&] { field_.OwnerForm()->MoveFocus(&field_, byMouse); });
      return taken;
    }
    case FL_UNFOCUS:
      Edit([&] { field_.DoExit(); });
      return Fl_Input::handle(event);
    default:
      return Fl_Input::handle(event);
  }
}

int FieldInput::HandleKey() {
  const int key = Fl::event_key();
  const int state = Fl::event_state();
  if (key == FL_Tab || (state & (FL_ALT | FL_META))) return 0;
  if (OnStep && (key == FL_Up || key == FL_Down)) {
    OnStep(key == FL_Up ? 1 : -1);
    return 1;
  }
  bool edited = false;
  XClipboard clipboard(*this);
  if (const uint16_t vk = VirtualKey(key)) Edit([&] { edited = field_.KeyDown(vk, ShiftState(state), clipboard); });
  if (edited) return 1;
  std::u16string typed;
  if (key == FL_BackSpace)
    typed = u"\b";
  else if (!(state & FL_CTRL) && Fl::event_length() > 0 && static_cast<unsigned char>(Fl::event_text()[0]) >= 0x20)
    typed = Utf8ToUtf16(Fl::event_text());
  if (!typed.empty())
    Edit([&] {
      for (char16_t c : typed) field_.TypeKey(c);
    });
  return 1;
}

// The widget places the caret and the selection for the mouse (a double click selects a word,
// the middle button pastes the primary selection); the model takes them from it.
int FieldInput::HandleMouse(int event) {
  const int handled = Fl_Input::handle(event);
  const std::string text = value();
  const int caret = Utf16Index(text, position()), anchor = Utf16Index(text, mark());
  if (caret != field_.Caret() || anchor != field_.Anchor()) Edit([&] { field_.SetSel(anchor, caret); });
  return handled;
}

}  // namespace ui::fltk
