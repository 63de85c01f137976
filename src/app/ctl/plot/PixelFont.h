// A 5 x 7 pixel font of the characters the pictures of a log need: digits and the signs of
// numbers and times, and the letters of the log's column names and units.
#pragma once

#include <array>
#include <cstdint>

namespace app {

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;

// The rows of a character, top first, bit 4 the leftmost pixel; a character the font lacks
// is an empty box.
const std::array<uint8_t, GlyphHeight>& Glyph(char32_t c);

}  // namespace app
