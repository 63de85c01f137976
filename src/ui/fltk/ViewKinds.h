// The views of each family of controls. Each returns nullptr for a control not of its family.
#pragma once

#include <memory>

#include "ui/fltk/ControlView.h"

namespace ui::fltk {

std::unique_ptr<ControlView> MakeTextView(Control& control);       // label, edit box
std::unique_ptr<ControlView> MakeButtonView(Control& control);     // button, check box, speed button
std::unique_ptr<ControlView> MakeChoiceView(Control& control);     // combo box, spin edit
std::unique_ptr<ControlView> MakeContainerView(Control& control);  // group box, panel, radio group
std::unique_ptr<ControlView> MakeDisplayView(Control& control);    // progress bar, memo, plot

}  // namespace ui::fltk
