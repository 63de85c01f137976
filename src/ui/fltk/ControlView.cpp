#include "ui/fltk/ControlView.h"

#include "ui/Layout.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/FormWindow.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/ViewKinds.h"

namespace ui::fltk {

namespace {

// Marks an area of the widget's window for redrawing, background included.
void DamageWindowArea(const Fl_Widget& widget, int x, int y, int w, int h) {
  if (Fl_Window* window = widget.window(); window && w > 0 && h > 0) window->damage(FL_DAMAGE_ALL, x, y, w, h);
}

}  // namespace

ControlView::ControlView(Control& control, Fl_Widget& widget) : control_(control), widget_(widget) {
  control_.BackendData = this;
}

void ControlView::Release() { control_.BackendData = nullptr; }

// A widget with no box draws over what it drew before, and a moved one leaves its old image
// behind: both have the window redraw their area, background first.
void ControlView::Sync() {
  // Taken before SyncBounds, since afterwards the widget no longer knows which area its old image
  // covers.
  const int x = widget_.x(), y = widget_.y(), w = widget_.w(), h = widget_.h();
  const bool boxless = widget_.box() == FL_NO_BOX;
  SyncBounds();
  if (boxless || x != widget_.x() || y != widget_.y() || w != widget_.w() || h != widget_.h())
    DamageWindowArea(widget_, x, y, w, h);
  SyncState();
  ApplyFont(FontFace(control_.Font()), FontSize(control_.Font()));
  SyncContent();
  if (boxless)
    DamageWindowArea(widget_, widget_.x(), widget_.y(), widget_.w(), widget_.h());
  else
    widget_.redraw();
}

void ControlView::ApplyFont(Fl_Font face, Fl_Fontsize size) {
  widget_.labelfont(face);
  widget_.labelsize(size);
}

void ControlView::Activated(Fl_Widget* widget, void* view) { static_cast<ControlView*>(view)->OnActivate(*widget); }

// Window coordinates: the parent's client origin plus the control's place in it.
void ControlView::SyncBounds() {
  const Control* parent = control_.Parent();
  const ControlView* parentView = parent ? Of(*parent) : nullptr;
  int originX = 0, originY = 0, clientW = 0, clientH = 0;
  if (parentView) {
    const int inset = ClientInset(*parent);
    originX = parentView->widget_.x() + inset;
    originY = parentView->widget_.y() + inset;
    clientW = parent->Width() - 2 * inset;
    clientH = parent->Height() - 2 * inset;
  } else if (const auto* window = dynamic_cast<const FormWindow*>(widget_.window())) {
    originX = window->MarginW();
    clientW = window->w() - 2 * originX;
    clientH = window->h();
  }
  const Rect r = PlaceInParent(control_, clientW, clientH);
  Place(originX + r.X, originY + r.Y, r.W, r.H);
}

void ControlView::SyncState() {
  // visible() and active() are the widget's own flags, whatever its parents' are, so a hidden or
  // disabled parent does not disturb these comparisons.
  if (control_.Visible() && !widget_.visible()) widget_.show();
  if (!control_.Visible() && widget_.visible()) widget_.hide();
  if (control_.Enabled() && !widget_.active()) widget_.activate();
  if (!control_.Enabled() && widget_.active()) widget_.deactivate();
  const bool hint = control_.ShowHint() && !control_.Hint().empty();
  const char* shown = widget_.tooltip();
  if (!hint && shown) widget_.tooltip(nullptr);
  if (hint && (!shown || control_.Hint() != shown)) widget_.copy_tooltip(control_.Hint().c_str());
}

std::unique_ptr<ControlView> MakeView(Control& control) {
  // FLTK adds a new widget to the current group, so there must be none while the view creates its
  // widget.
  Fl_Group::current(nullptr);
  for (auto make : {MakeTextView, MakeButtonView, MakeChoiceView, MakeContainerView, MakeDisplayView})
    if (auto view = make(control)) return view;
  return nullptr;
}

}  // namespace ui::fltk
