// The comparison of a verified write: a value read back against the one that was sent.
#pragma once

#include <optional>
#include <string>

namespace app {

// Whether the single read back is the single that was sent: the same 32 bits, compared as
// they went over the line, never as printed texts. A NaN read back verifies nothing, and
// nothing read back verifies nothing.
bool SameSingle(float sent, std::optional<float> readBack);

// The shortest decimal text that reads back as the same single ("123.4567" for the single
// nearest to 123.4567), with a point; "nan" or "inf" for what is not a number.
std::string SingleText(float value);

}  // namespace app
