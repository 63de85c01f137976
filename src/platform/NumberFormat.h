// Numbers shown to the operator, in the manner of printf's "%-W.Df" but the same on every
// C library: the value is rounded from its exact binary value, and an exact tie rounds away
// from zero (0.125 with two decimals gives 0,13, not 0,12).
#pragma once

#include <string>

namespace platform {

// Fixed point with `decimals` digits after decimalSeparator (none and no separator when
// decimals is 0 or less), a minus sign when the sign bit is set (as printf writes -0,00), no
// thousands separator; left-justified and padded with blanks to at least `width` characters,
// never cut. A value that is not a finite number is written "+INF", "-INF" or "NAN", padded
// the same way, so that the operator sees at once that the instrument sent no number.
std::string FormatFixed(double value, int decimals, int width, char decimalSeparator);

}  // namespace platform
