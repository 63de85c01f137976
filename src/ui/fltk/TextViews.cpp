// Labels and edit boxes. An edit box is edited by the model (its input widget sends every key
// there), so the form's key filters see each typed character before the text changes.
#include <algorithm>
#include <string>

#include "ui/fltk/FieldInput.h"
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

class EditView final : public ControlView {
 public:
  explicit EditView(Edit& edit) : ControlView(edit, *new FieldInput(edit)) {}

 protected:
  FieldInput& Input() const { return static_cast<FieldInput&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Input().textfont(face);
    Input().textsize(size);
  }
  void SyncContent() override { Input().Show(); }
};

}  // namespace

std::unique_ptr<ControlView> MakeTextView(Control& control) {
  if (auto* label = dynamic_cast<Label*>(&control)) return std::make_unique<LabelView>(*label);
  if (auto* edit = dynamic_cast<Edit*>(&control)) return std::make_unique<EditView>(*edit);
  return nullptr;
}

}  // namespace ui::fltk
