// How a window backend's views follow the model, the same in every backend: View is the
// backend's view of one control, found with View::Of(control) and brought in line with the
// control by Sync().
#pragma once

#include "ui/Control.h"

namespace ui {

// Brings the views of the parent's aligned children in line: their places depend on each
// other and on the parent's size.
template <class View>
void SyncAligned(const Control& parent) {
  for (const Control* child : parent.Children())
    if (View* view = View::Of(*child); view && child->Align() != Align::None) view->Sync();
}

// Follows a change of a control other than the form: a control with no view yet is new, so
// the views are built; else its view is brought in line, and an aligned control's aligned
// siblings with it. Returns the view brought in line, nullptr when the views were built.
template <class View, class BuildViews>
View* SyncChanged(Control& control, BuildViews&& buildViews) {
  View* view = View::Of(control);
  if (!view) {
    buildViews();
    return nullptr;
  }
  view->Sync();
  if (control.Align() != Align::None && control.Parent()) SyncAligned<View>(*control.Parent());
  return view;
}

}  // namespace ui
