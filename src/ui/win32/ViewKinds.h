// The views of each family of controls. Each returns nullptr for a control not of its family.
#pragma once

#include <memory>

#include "ui/win32/ControlView.h"

namespace ui::win32 {

std::unique_ptr<ControlView> MakeTextView(Control& control, FormWindow& form);       // label, edit box
std::unique_ptr<ControlView> MakeButtonView(Control& control, FormWindow& form);     // button, check box, speed button
std::unique_ptr<ControlView> MakeChoiceView(Control& control, FormWindow& form);     // combo box, spin edit
std::unique_ptr<ControlView> MakeContainerView(Control& control, FormWindow& form);  // group box, panel, radio group
std::unique_ptr<ControlView> MakeDisplayView(Control& control, FormWindow& form);    // progress bar, memo, plot

}  // namespace ui::win32
