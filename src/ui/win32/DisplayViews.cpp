// Progress bars and memos: controls that only show what the program puts in them.
#include "ui/Controls.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

class ProgressView final : public ControlView {
 public:
  ProgressView(ProgressBar& bar, FormWindow& form) : ControlView(bar, form), bar_(bar) {}

 protected:
  void Make(HWND parent) override { AddChild(PROGRESS_CLASSW, L"", bar_.Smooth ? PBS_SMOOTH : 0, parent); }
  void SyncContent() override {
    SendMessageW(Handle(), PBM_SETRANGE32, WPARAM(bar_.Min), LPARAM(bar_.Max > bar_.Min ? bar_.Max : bar_.Min + 1));
    SendMessageW(Handle(), PBM_SETPOS, WPARAM(bar_.Position()), 0);
  }

 private:
  ProgressBar& bar_;
};

// A read-only multi-line edit box with a white face. The memo only ever gains lines at its
// end, so only the new lines are appended, and the caret follows the last one, which
// scrolls it into view, as a Windows memo does when a line is added.
class MemoView final : public ControlView {
 public:
  MemoView(Memo& memo, FormWindow& form) : ControlView(memo, form), memo_(memo) {}

  HBRUSH Colors(HDC dc) override {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
  }

 protected:
  void Make(HWND parent) override {
    const DWORD scroll = memo_.VerticalScrollBar ? WS_VSCROLL : 0;
    AddChild(L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP | WS_GROUP | scroll, parent,
             WS_EX_CLIENTEDGE);
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);  // no limit: a long series of samples fits
  }
  void SyncContent() override {
    const auto& lines = memo_.Lines();
    if (shown_ > lines.size()) {
      SetWindowTextW(Handle(), L"");
      shown_ = 0;
    }
    if (shown_ == lines.size()) return;
    for (; shown_ < lines.size(); ++shown_) {
      const std::wstring line = Widen((shown_ > 0 ? "\r\n" : "") + lines[shown_]);
      const auto end = WPARAM(GetWindowTextLengthW(Handle()));
      SendMessageW(Handle(), EM_SETSEL, end, LPARAM(end));
      SendMessageW(Handle(), EM_REPLACESEL, FALSE, LPARAM(line.c_str()));
    }
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
  }

 private:
  Memo& memo_;
  size_t shown_ = 0;
};

}  // namespace

std::unique_ptr<ControlView> MakeDisplayView(Control& control, FormWindow& form) {
  if (auto* bar = dynamic_cast<ProgressBar*>(&control)) return std::make_unique<ProgressView>(*bar, form);
  if (auto* memo = dynamic_cast<Memo*>(&control)) return std::make_unique<MemoView>(*memo, form);
  return nullptr;
}

}  // namespace ui::win32
