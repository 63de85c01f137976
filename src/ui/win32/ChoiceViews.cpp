// Combo boxes (a drop-down list, or a drop-down with an edit field) and spin edits (an edit
// field with an up-down control beside it).
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/win32/FieldView.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

// The open list shows this many items before it scrolls.
constexpr int VisibleItems = 8;

class ComboView final : public ControlView {
 public:
  ComboView(ComboBox& combo, FormWindow& form) : ControlView(combo, form), combo_(combo) {}

  void Command(HWND, WORD code) override {
    if (showing_) return;
    if (code == CBN_SELCHANGE) {
      const int index = int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
      UserInput([&] { combo_.UserSelect(index); });
    } else if (code == CBN_EDITCHANGE) {
      const std::string text = WindowText(Handle());
      UserInput([&] { combo_.UserType(text); });
    }
  }

 protected:
  void Make(HWND parent) override {
    const DWORD style = combo_.Style == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    AddChild(L"COMBOBOX", L"", style | WS_VSCROLL | WS_TABSTOP | WS_GROUP, parent);
    SendMessageW(Handle(), CB_SETMINVISIBLE, VisibleItems, 0);
  }
  // The edit field of a drop-down combo box shows the hint as well.
  std::vector<HWND> HintWindows() const override {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(Handle(), &info);
    if (info.hwndItem && info.hwndItem != Handle()) return {Handle(), info.hwndItem};
    return {Handle()};
  }
  // The height given to a combo box's window is that of the box with its list open; the
  // closed box is as high as the model's, its selection field the height less the box's edges.
  void Place(int x, int y, int w, int h) override {
    MoveWindow(Handle(), x, y, w, h + VisibleItems * LineHeight(combo_.Font()), TRUE);
    if (h == fieldHeight_) return;
    fieldHeight_ = h;
    SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(h - 6));
  }
  void SyncContent() override {
    showing_ = true;
    if (combo_.Items() != items_) {
      items_ = combo_.Items();
      SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
      for (const auto& item : items_) SendMessageW(Handle(), CB_ADDSTRING, 0, LPARAM(Widen(item).c_str()));
    }
    if (int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)) != combo_.ItemIndex())
      SendMessageW(Handle(), CB_SETCURSEL, WPARAM(combo_.ItemIndex()), 0);
    if (combo_.Style == ComboStyle::DropDown) ShowText(Handle(), combo_.Text());
    showing_ = false;
  }

 private:
  ComboBox& combo_;
  std::vector<std::string> items_;
  bool showing_ = false;  // the box is being set from the model: its notifications are no input
  int fieldHeight_ = 0;
};

// The up-down control only reports the arrows (its own position never moves): the model
// steps the value and limits it, as it does for the arrow keys.
class SpinView final : public FieldView {
 public:
  SpinView(SpinEdit& spin, FormWindow& form) : FieldView(spin, form), spin_(spin) {}

  bool Notify(const NMHDR& header, LRESULT& result) override {
    if (header.hwndFrom != updown_ || header.code != UDN_DELTAPOS) return false;
    const int delta = reinterpret_cast<const NMUPDOWN&>(header).iDelta > 0 ? 1 : -1;
    UserInput([&] { spin_.Step(delta); });
    result = TRUE;  // keeps the up-down control's own position
    return true;
  }

 protected:
  void Make(HWND parent) override {
    MakeField(parent);
    updown_ = AddChild(UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, parent);
    SendMessageW(updown_, UDM_SETRANGE32, WPARAM(-1), LPARAM(1));
    SendMessageW(updown_, UDM_SETPOS32, 0, 0);
  }
  std::vector<HWND> HintWindows() const override { return Windows(); }
  // Setting the buddy again puts the up-down control inside the model's width, at the
  // right edge of the field, which it narrows.
  void Place(int x, int y, int w, int h) override {
    MoveWindow(Field(), x, y, w, h, TRUE);
    SendMessageW(updown_, UDM_SETBUDDY, WPARAM(Field()), 0);
  }

 private:
  SpinEdit& spin_;
  HWND updown_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlView> MakeChoiceView(Control& control, FormWindow& form) {
  if (auto* combo = dynamic_cast<ComboBox*>(&control)) return std::make_unique<ComboView>(*combo, form);
  if (auto* spin = dynamic_cast<SpinEdit*>(&control)) return std::make_unique<SpinView>(*spin, form);
  return nullptr;
}

}  // namespace ui::win32
