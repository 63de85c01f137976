// Progress bars, memos and plots: controls that only show what the program puts in them.
#include <vector>

#include "ui/Controls.h"
#include "ui/Plot.h"
#include "ui/PlotScene.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/OwnWindow.h"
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

COLORREF Rgb(uint32_t rgb) { return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb)); }

void FillPlotRect(HDC dc, const PlotRect& r) {
  const RECT area{r.X, r.Y, r.X + r.W, r.Y + r.H};
  HBRUSH brush = CreateSolidBrush(Rgb(r.Fill));
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void DrawPlotLine(HDC dc, const PlotLine& line) {
  HPEN pen = CreatePen(PS_SOLID, line.Width, Rgb(line.Color));
  HGDIOBJ old = SelectObject(dc, pen);
  std::vector<POINT> points;
  for (const PlotPoint& p : line.Points) points.push_back({p.X, p.Y});
  if (points.size() == 1) points.push_back({points[0].x + 1, points[0].y});
  Polyline(dc, points.data(), int(points.size()));
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawPlotText(HDC dc, const PlotText& text) {
  const std::wstring wide = Widen(text.Text);
  SetTextColor(dc, Rgb(text.Color));
  SetTextAlign(dc, TA_TOP | (text.Anchor == PlotAnchor::Left    ? TA_LEFT
                             : text.Anchor == PlotAnchor::Right ? TA_RIGHT
                                                                : TA_CENTER));
  TextOutW(dc, text.X, text.Y, wide.c_str(), int(wide.size()));
}

// Draws the plot's scene into a bitmap and puts it on the window in one piece, so that a plot
// that changes with every poll pass does not flicker. A change of the model repaints this
// window alone.
class PlotView final : public ControlView, public OwnMessages {
 public:
  PlotView(Plot& plot, FormWindow& form) : ControlView(plot, form), plot_(plot) {}

  bool WindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) override {
    result = message == WM_ERASEBKGND ? 1 : 0;
    if (message == WM_ERASEBKGND) return true;
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(window, dc);
    EndPaint(window, &paint);
    return true;
  }

 protected:
  void Make(HWND parent) override { AddChild(OwnWindowClass(), L"", 0, parent); }
  void SyncContent() override { InvalidateRect(Handle(), nullptr, FALSE); }

 private:
  void Paint(HWND window, HDC dc) {
    RECT r{};
    GetClientRect(window, &r);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, FontHandle(plot_.Font()));
    SetBkMode(memory, TRANSPARENT);
    SIZE digit{};
    GetTextExtentPoint32W(memory, L"0", 1, &digit);
    const PlotScene scene = MakePlotScene(plot_, r.right, r.bottom, {int(digit.cx), LineHeight(plot_.Font())});
    for (const PlotRect& rect : scene.Rects) FillPlotRect(memory, rect);
    for (const PlotLine& line : scene.Lines) DrawPlotLine(memory, line);
    for (const PlotRect& rect : scene.Legend) FillPlotRect(memory, rect);
    for (const PlotText& text : scene.Texts) DrawPlotText(memory, text);
    BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  Plot& plot_;
};

}  // namespace

std::unique_ptr<ControlView> MakeDisplayView(Control& control, FormWindow& form) {
  if (auto* bar = dynamic_cast<ProgressBar*>(&control)) return std::make_unique<ProgressView>(*bar, form);
  if (auto* memo = dynamic_cast<Memo*>(&control)) return std::make_unique<MemoView>(*memo, form);
  if (auto* plot = dynamic_cast<Plot*>(&control)) return std::make_unique<PlotView>(*plot, form);
  return nullptr;
}

}  // namespace ui::win32
