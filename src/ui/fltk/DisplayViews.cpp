// Progress bars and memos: controls that only show what the program puts in them.
#include <memory>

#include "ui/Controls.h"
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

}  // namespace

std::unique_ptr<ControlView> MakeDisplayView(Control& control) {
  if (auto* bar = dynamic_cast<ProgressBar*>(&control)) return std::make_unique<ProgressView>(*bar);
  if (auto* memo = dynamic_cast<Memo*>(&control)) return std::make_unique<MemoView>(*memo);
  return nullptr;
}

}  // namespace ui::fltk
