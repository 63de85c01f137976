// Progress bars, memos and plots: controls that only show what the program puts in them.
#include <memory>

#include "ui/Controls.h"
#include "ui/Plot.h"
#include "ui/PlotScene.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

class ProgressView final : public ControlView {
 public:
  explicit ProgressView(ProgressBar& bar) : ControlView(bar, *new Fl_Progress(0, 0, 0, 0)), bar_(bar) {
    Widget().box(FL_THIN_DOWN_BOX);
    Widget().color(FL_BACKGROUND_COLOR);
    Widget().selection_color(FL_SELECTION_COLOR);
  }

 protected:
  void SyncContent() override {
    auto& progress = static_cast<Fl_Progress&>(Widget());
    progress.minimum(float(bar_.Min));
    progress.maximum(float(bar_.Max > bar_.Min ? bar_.Max : bar_.Min + 1));
    progress.value(float(bar_.Position()));
  }

 private:
  ProgressBar& bar_;
};

// The memo only ever gains lines at its end, so only the new lines are appended, and the
// view scrolls to the last one, as a Windows memo does when a line is added.
class MemoView final : public ControlView {
 public:
  explicit MemoView(Memo& memo) : ControlView(memo, *new Fl_Text_Display(0, 0, 0, 0)), memo_(memo) {
    Display().buffer(buffer_.get());
    Display().box(FL_DOWN_BOX);
    Display().color(FL_BACKGROUND2_COLOR);
    Display().wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);  // a Windows memo wraps its lines
  }
  ~MemoView() override { Display().buffer(nullptr); }

 protected:
  Fl_Text_Display& Display() const { return static_cast<Fl_Text_Display&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    Display().textfont(face);
    Display().textsize(size);
  }
  void SyncContent() override {
    const auto& lines = memo_.Lines();
    if (shown_ > lines.size()) {
      buffer_->text("");
      shown_ = 0;
    }
    if (shown_ == lines.size()) return;
    for (; shown_ < lines.size(); ++shown_) buffer_->append(((shown_ > 0 ? "\n" : "") + lines[shown_]).c_str());
    Display().insert_position(buffer_->length());
    Display().show_insert_position();
  }

 private:
  Memo& memo_;
  std::unique_ptr<Fl_Text_Buffer> buffer_ = std::make_unique<Fl_Text_Buffer>();
  size_t shown_ = 0;
};

void SetColor(uint32_t rgb) { fl_color(uchar(rgb >> 16), uchar(rgb >> 8), uchar(rgb)); }

void FillRect(const PlotRect& r, int x0, int y0) {
  SetColor(r.Fill);
  fl_rectf(x0 + r.X, y0 + r.Y, r.W, r.H);
}

void DrawLine(const PlotLine& line, int x0, int y0) {
  SetColor(line.Color);
  fl_line_style(FL_SOLID | FL_CAP_ROUND | FL_JOIN_ROUND, line.Width);
  if (line.Points.size() == 1) {
    const PlotPoint p = line.Points.front();
    fl_rectf(x0 + p.X - line.Width / 2, y0 + p.Y - line.Width / 2, line.Width, line.Width);
  } else {
    fl_begin_line();
    for (const PlotPoint& p : line.Points) fl_vertex(x0 + p.X, y0 + p.Y);
    fl_end_line();
  }
  fl_line_style(0);
}

void DrawText(const PlotText& text, int x0, int y0) {
  SetColor(text.Color);
  const int w = int(fl_width(text.Text.c_str()));
  const int x = text.Anchor == PlotAnchor::Left    ? text.X
                : text.Anchor == PlotAnchor::Right ? text.X - w
                                                   : text.X - w / 2;
  fl_draw(text.Text.c_str(), x0 + x, y0 + text.Y + fl_height() - fl_descent());
}

// Draws the scene of the plot at its size, in the control's font. A change of the model
// redraws this widget alone.
class PlotWidget final : public Fl_Widget {
 public:
  explicit PlotWidget(const Plot& plot) : Fl_Widget(0, 0, 0, 0), plot_(plot) {}
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_font(labelfont(), labelsize());
    const PlotScene scene = MakePlotScene(plot_, w(), h(), {int(fl_width("0")), fl_height()});
    for (const PlotRect& r : scene.Rects) FillRect(r, x(), y());
    for (const PlotLine& line : scene.Lines) DrawLine(line, x(), y());
    for (const PlotRect& r : scene.Legend) FillRect(r, x(), y());
    for (const PlotText& text : scene.Texts) DrawText(text, x(), y());
    fl_pop_clip();
  }

 private:
  const Plot& plot_;
};

class PlotView final : public ControlView {
 public:
  explicit PlotView(Plot& plot) : ControlView(plot, *new PlotWidget(plot)) {}
};

}  // namespace

std::unique_ptr<ControlView> MakeDisplayView(Control& control) {
  if (auto* bar = dynamic_cast<ProgressBar*>(&control)) return std::make_unique<ProgressView>(*bar);
  if (auto* memo = dynamic_cast<Memo*>(&control)) return std::make_unique<MemoView>(*memo);
  if (auto* plot = dynamic_cast<Plot*>(&control)) return std::make_unique<PlotView>(*plot);
  return nullptr;
}

}  // namespace ui::fltk
