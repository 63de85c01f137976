// The character filter of the boxes where the operator types a number (EditKeyPress of
// the settings dialog, EditParamKeyPress of the calibration dialog). It looks at single
// characters only; the order of signs, digits and exponent is left to the conversion.
#pragma once

#include "ui/Application.h"

namespace dialogs {

// Lets backspace, '+', ',', '-', the digits, 'E' and 'e' pass. Any other character (the
// point and the blank among them) is answered with a message box and discarded (key := 0).
void NumberKeyFilter(ui::Application& app, char16_t& key);

}  // namespace dialogs
