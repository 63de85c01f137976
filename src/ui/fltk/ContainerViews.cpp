// Group boxes, panels and radio groups: FLTK groups that hold the widgets of their children
// and keep them at fixed places when they move.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

// A Windows group box: an etched frame whose top edge runs through the middle of the caption,
// which stands at the top left.
class FrameGroup final : public Fl_Group {
 public:
  FrameGroup() : Fl_Group(0, 0, 0, 0) {
    end();
    resizable(nullptr);
    box(FL_FLAT_BOX);
    align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  }
  void Caption(const std::string& text) {
    caption_ = text;
    redraw();
  }

 protected:
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) DrawFrame();
    draw_children();
  }

 private:
  void DrawFrame() {
    fl_rectf(x(), y(), w(), h(), color());
    fl_font(labelfont(), labelsize());
    const int textH = fl_height();
    fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + textH / 2, w(), h() - textH / 2, color());
    if (caption_.empty()) return;
    const int textW = int(fl_width(caption_.c_str()));
    fl_rectf(x() + 6, y(), textW + 4, textH, color());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(caption_.c_str(), x() + 8, y() + textH - fl_descent());
  }

  std::string caption_;
};

// A Windows panel: a raised bevel with the caption in the middle; a single border adds the
// sunken client edge around it.
class PanelGroup final : public Fl_Group {
 public:
  PanelGroup() : Fl_Group(0, 0, 0, 0) {
    end();
    resizable(nullptr);
    box(FL_FLAT_BOX);
    align(FL_ALIGN_INSIDE | FL_ALIGN_CENTER);
  }
  bool SingleBorder = false;

 protected:
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) {
      fl_rectf(x(), y(), w(), h(), color());
      const int inset = SingleBorder ? 2 : 0;
      if (SingleBorder) fl_draw_box(FL_THIN_DOWN_FRAME, x(), y(), w(), h(), color());
      fl_draw_box(FL_THIN_UP_FRAME, x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset, color());
      draw_label();
    }
    draw_children();
  }
};

class GroupBoxView final : public ControlView {
 public:
  explicit GroupBoxView(GroupBox& group) : ControlView(group, *new FrameGroup), group_(group) {}
  Fl_Group* Container() override { return &Frame(); }

 protected:
  FrameGroup& Frame() const { return static_cast<FrameGroup&>(Widget()); }
  void SyncContent() override { Frame().Caption(group_.Caption()); }

 private:
  GroupBox& group_;
};

class PanelView final : public ControlView {
 public:
  explicit PanelView(Panel& panel) : ControlView(panel, *new PanelGroup), panel_(panel) {}
  Fl_Group* Container() override { return &Group(); }

 protected:
  PanelGroup& Group() const { return static_cast<PanelGroup&>(Widget()); }
  void SyncContent() override {
    Group().SingleBorder = panel_.SingleBorder;
    if (!Group().label() || panel_.Caption() != Group().label()) Group().copy_label(panel_.Caption().c_str());
  }

 private:
  Panel& panel_;
};

class RadioGroupView;

// A radio item whose arrow keys move the selection through its group.
class RadioItem final : public Fl_Round_Button {
 public:
  explicit RadioItem(RadioGroupView& view) : Fl_Round_Button(0, 0, 0, 0), view_(view) { type(FL_RADIO_BUTTON); }
  int handle(int event) override;

 private:
  RadioGroupView& view_;
};

// The items are round radio buttons inside the group's frame, laid out as Windows lays them.
// As in a Windows radio group, the group is one tab stop, at its checked item, and the arrow
// keys check the next or the previous item, round the group.
class RadioGroupView final : public ControlView {
 public:
  explicit RadioGroupView(RadioGroup& radio) : ControlView(radio, *new FrameGroup), radio_(radio) {}

  void Step(Fl_Widget& item, int step) {
    const int count = Frame().children();
    const int index = (Frame().find(item) + step + count) % count;
    UserInput([&] { radio_.SetItemIndex(index); });
    Frame().child(index)->take_focus();
  }

 protected:
  FrameGroup& Frame() const { return static_cast<FrameGroup&>(Widget()); }
  void ApplyFont(Fl_Font face, Fl_Fontsize size) override {
    ControlView::ApplyFont(face, size);
    for (int i = 0; i < Frame().children(); ++i) {
      Frame().child(i)->labelfont(face);
      Frame().child(i)->labelsize(size);
    }
  }
  void SyncContent() override {
    Frame().Caption(radio_.Caption());
    if (items_ != radio_.Items) Rebuild();
    fl_font(FontFace(radio_.Font()), FontSize(radio_.Font()));
    const auto rects = RadioItemRects(Frame().w(), Frame().h(), fl_height(), Frame().children(), radio_.Columns);
    for (int i = 0; i < Frame().children(); ++i) {
      Fl_Button& item = static_cast<Fl_Button&>(*Frame().child(i));
      const Rect& r = rects[size_t(i)];
      item.resize(Frame().x() + r.X, Frame().y() + r.Y, r.W, r.H);
      item.value(i == radio_.ItemIndex() ? 1 : 0);
      item.visible_focus(i == std::max(radio_.ItemIndex(), 0));
      item.tooltip(Frame().tooltip());
    }
  }
  void OnActivate(Fl_Widget& item) override {
    const int index = Frame().find(item);
    UserInput([&] { radio_.SetItemIndex(index); });
  }

 private:
  void Rebuild() {
    Frame().clear();
    items_ = radio_.Items;
    Frame().begin();
    for (const auto& text : items_) {
      auto* item = new RadioItem(*this);
      item->copy_label(text.c_str());
      item->callback(Activated, this);
    }
    Frame().end();
    ApplyFont(FontFace(radio_.Font()), FontSize(radio_.Font()));
  }

  RadioGroup& radio_;
  std::vector<std::string> items_;
};

int RadioItem::handle(int event) {
  if (event == FL_KEYBOARD) {
    const int key = Fl::event_key();
    if (key == FL_Down || key == FL_Right || key == FL_Up || key == FL_Left) {
      view_.Step(*this, key == FL_Down || key == FL_Right ? 1 : -1);
      return 1;
    }
  }
  return Fl_Round_Button::handle(event);
}

}  // namespace

std::unique_ptr<ControlView> MakeContainerView(Control& control) {
  if (auto* group = dynamic_cast<GroupBox*>(&control)) return std::make_unique<GroupBoxView>(*group);
  if (auto* panel = dynamic_cast<Panel*>(&control)) return std::make_unique<PanelView>(*panel);
  if (auto* radio = dynamic_cast<RadioGroup*>(&control)) return std::make_unique<RadioGroupView>(*radio);
  return nullptr;
}

}  // namespace ui::fltk
