// Group boxes, panels and radio groups: windows of the backend's own that hold the windows
// of their children (so that the children keep their places relative to them) and draw
// their frames as Windows does: the etched frame of a group box with its caption at the top
// left, the raised bevel of a panel inside the sunken client edge of its single border.
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/OwnWindow.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

void DrawCaption(HDC dc, const Control& control, RECT& r, UINT format, bool enabled) {
  HGDIOBJ old = SelectObject(dc, FontHandle(control.Font()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::wstring caption = Widen(control.Caption());
  DrawTextW(dc, caption.c_str(), int(caption.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

// The top edge of the frame runs through the middle of the caption's line.
void PaintGroupFrame(HWND window, HDC dc, const Control& control) {
  RECT r{};
  GetClientRect(window, &r);
  const int textH = LineHeight(control.Font());
  RECT frame{r.left, r.top + textH / 2, r.right, r.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (control.Caption().empty()) return;
  RECT text{8, 0, r.right - 8, textH};
  DrawCaption(dc, control, text, DT_CALCRECT, true);
  // The measured width can fall a pixel or two short of the drawn glyphs: the text is not
  // clipped to it, and the gap in the frame leaves room for that.
  RECT gap{text.left - 2, 0, text.right + 4, textH};
  FillRect(dc, &gap, GetSysColorBrush(COLOR_BTNFACE));
  DrawCaption(dc, control, text, DT_LEFT | DT_NOCLIP, IsWindowEnabled(window) != FALSE);
}

// A view on a window of the backend's own class that paints itself.
class PaintedView : public ControlView, public OwnMessages {
 public:
  using ControlView::ControlView;
  bool WindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(window, dc);
    EndPaint(window, &paint);
    result = 0;
    return true;
  }

 protected:
  virtual void Paint(HWND window, HDC dc) = 0;
  void MakeContainer(HWND parent, DWORD exStyle = 0) {
    AddChild(OwnWindowClass(), L"", WS_CLIPCHILDREN, parent, WS_EX_CONTROLPARENT | exStyle);
  }
  void SyncContent() override { InvalidateRect(Handle(), nullptr, TRUE); }
};

class GroupBoxView final : public PaintedView {
 public:
  using PaintedView::PaintedView;
  HWND Container() const override { return Handle(); }

 protected:
  void Make(HWND parent) override { MakeContainer(parent); }
  void Paint(HWND window, HDC dc) override { PaintGroupFrame(window, dc, Model()); }
};

class PanelView final : public PaintedView {
 public:
  PanelView(Panel& panel, FormWindow& form) : PaintedView(panel, form), panel_(panel) {}
  HWND Container() const override { return Handle(); }

 protected:
  void Make(HWND parent) override { MakeContainer(parent, panel_.SingleBorder ? WS_EX_CLIENTEDGE : 0); }
  void Paint(HWND window, HDC dc) override {
    RECT r{};
    GetClientRect(window, &r);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    DrawCaption(dc, panel_, r, DT_CENTER | DT_VCENTER, IsWindowEnabled(window) != FALSE);
  }
  // A panel's repaint shows at once, even in the middle of a long handler.
  void SyncContent() override {
    PaintedView::SyncContent();
    UpdateWindow(Handle());
  }

 private:
  Panel& panel_;
};

// The items are native radio buttons inside the group's frame. As in a Windows radio group,
// the group is one tab stop, at its checked item, and the arrow keys move the check.
class RadioGroupView final : public PaintedView {
 public:
  RadioGroupView(RadioGroup& radio, FormWindow& form) : PaintedView(radio, form), radio_(radio) {}

  void Command(HWND source, WORD code) override {
    const int index = ItemIndexOf(source);
    if (code == BN_CLICKED && index >= 0 && index != radio_.ItemIndex()) UserInput([&] { radio_.SetItemIndex(index); });
  }

 protected:
  void Make(HWND parent) override {
    MakeContainer(parent);
    for (size_t i = 0; i < radio_.Items.size(); ++i)
      items_.push_back(AddChild(L"BUTTON", Widen(radio_.Items[i]), BS_RADIOBUTTON | (i == 0 ? WS_GROUP : 0), Handle()));
  }
  std::vector<HWND> HintWindows() const override { return Windows(); }
  void Paint(HWND window, HDC dc) override { PaintGroupFrame(window, dc, radio_); }
  void SyncContent() override {
    PaintedView::SyncContent();
    RECT r{};
    GetClientRect(Handle(), &r);
    const auto rects = RadioItemRects(r.right, r.bottom, LineHeight(radio_.Font()), int(items_.size()), radio_.Columns);
    const int stop = radio_.ItemIndex() >= 0 ? radio_.ItemIndex() : 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      const Rect& item = rects[i];
      MoveTo(items_[i], item.X, item.Y, item.W, item.H);
      SendMessageW(items_[i], BM_SETCHECK, int(i) == radio_.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
      const LONG style = GetWindowLongW(items_[i], GWL_STYLE);
      SetWindowLongW(items_[i], GWL_STYLE, int(i) == stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
  }

 private:
  int ItemIndexOf(HWND item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == item) return int(i);
    return -1;
  }

  RadioGroup& radio_;
  std::vector<HWND> items_;
};

}  // namespace

std::unique_ptr<ControlView> MakeContainerView(Control& control, FormWindow& form) {
  if (auto* group = dynamic_cast<GroupBox*>(&control)) return std::make_unique<GroupBoxView>(*group, form);
  if (auto* panel = dynamic_cast<Panel*>(&control)) return std::make_unique<PanelView>(*panel, form);
  if (auto* radio = dynamic_cast<RadioGroup*>(&control)) return std::make_unique<RadioGroupView>(*radio, form);
  return nullptr;
}

}  // namespace ui::win32
