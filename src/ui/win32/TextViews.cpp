// Labels and edit boxes.
#include <algorithm>
#include <string>

#include "ui/Controls.h"
#include "ui/win32/FieldView.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

class LabelView final : public ControlView {
 public:
  LabelView(Label& label, FormWindow& form) : ControlView(label, form), label_(label) {}

 protected:
  void Make(HWND parent) override {
    // SS_NOPREFIX shows an ampersand as it is, and DT_NOPREFIX below measures it the same way.
    AddChild(L"STATIC", Widen(label_.Caption()), (label_.RightAligned ? SS_RIGHT : SS_LEFT) | SS_NOPREFIX, parent);
  }
  // A label grows to show its whole text, as an auto-sized label of the Windows forms does;
  // a right-aligned one grows to the left.
  void Place(int x, int y, int w, int h) override {
    const std::wstring text = Widen(label_.Caption());
    HDC dc = GetDC(Handle());
    // A fresh device context holds the system font, so the label's own is selected for measuring;
    // the old one goes back before the release.
    HGDIOBJ old = SelectObject(dc, FontHandle(label_.Font()));
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures. Without word wrapping, lines break only where the caption breaks
    // them.
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    const int width = std::max(w, int(r.right)), height = std::max(h, int(r.bottom));
    // With x 100, w 50 and a text 80 wide, x becomes 70 and the right edge stays at 150.
    if (label_.RightAligned) x -= width - w;
    MoveTo(Handle(), x, y, width, height);
  }
  void SyncContent() override { ShowText(Handle(), label_.Caption()); }

 private:
  Label& label_;
};

// Everything beyond creating the field comes from FieldView.
class EditView final : public FieldView {
 public:
  EditView(Edit& edit, FormWindow& form) : FieldView(edit, form) {}

 protected:
  void Make(HWND parent) override { MakeField(parent); }
};

}  // namespace

// Picks the view by the control's dynamic type; nullptr means that it is neither a label nor an
// edit box.
std::unique_ptr<ControlView> MakeTextView(Control& control, FormWindow& form) {
  if (auto* label = dynamic_cast<Label*>(&control)) return std::make_unique<LabelView>(*label, form);
  if (auto* edit = dynamic_cast<Edit*>(&control)) return std::make_unique<EditView>(*edit, form);
  return nullptr;
}

}  // namespace ui::win32
