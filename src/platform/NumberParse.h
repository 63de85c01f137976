// Numbers the operator types in the service dialogs: the decimal comma, never the point.
#pragma once

#include <string>

namespace platform {

// Reads an optional sign, digits with at most one decimal comma (at least one digit in all),
// then an optional exponent: "E" or "e", an optional sign and at least one digit. Blanks
// before and after are ignored. The value is rounded once, straight to the nearest IEEE
// single: "+123,4567" gives the single nearest to 123.4567. A value too small for a single
// gives a zero of its sign.
// Throws std::runtime_error("'<text>' is not a valid floating point value") for any other text
// and std::runtime_error("Floating point overflow") beyond the range of a single.
float ParseTypedNumber(const std::string& text);

}  // namespace platform
