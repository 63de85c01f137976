/*
 * Computes the icon's pixels from coordinates on the first call, wraps them in an FLTK image and
 * makes that the default window icon; later calls reuse both.
 */
#include "ui/fltk/WindowIcon.h"

#include <array>

#include "ui/fltk/Fltk.h"

namespace ui::fltk {

namespace {

constexpr int Size = 32;

struct Rgb {
  unsigned char R, G, B;
};

// A grey bezel with a dark edge, a black display showing a green bar graph, and two buttons.
Rgb PixelAt(int x, int y) {
  const bool edge = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
  if (edge) return {0x40, 0x40, 0x40};
  const bool display = x >= 4 && x < 28 && y >= 5 && y < 19;
  if (display) {
    // Each bar takes 3 lit columns and 1 dark one: x = 6 starts bar 0, 3 pixels high, and x = 22
    // starts bar 4, 11 high, all standing on row 16.
    const int bar = (x - 6) / 4, height = 3 + bar * 2;
    const bool lit = x >= 6 && x < 26 && (x - 6) % 4 < 3 && y >= 17 - height && y < 17;
    return lit ? Rgb{0x20, 0xE0, 0x40} : Rgb{0x10, 0x10, 0x10};
  }
  const bool button = y >= 22 && y < 27 && ((x >= 6 && x < 12) || (x >= 20 && x < 26));
  return button ? Rgb{0x30, 0x60, 0xC0} : Rgb{0xC8, 0xC8, 0xC8};
}

}  // namespace

void UseWindowIcon() {
  // Static because Fl_RGB_Image keeps a pointer to the bytes it is given and does not copy them.
  static std::array<unsigned char, Size* Size* 3> pixels = [] {
    std::array<unsigned char, Size * Size * 3> p{};
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        const Rgb c = PixelAt(x, y);
        const int i = (y * Size + x) * 3;
        p[i] = c.R;
        p[i + 1] = c.G;
        p[i + 2] = c.B;
      }
    return p;
  }();
  static Fl_RGB_Image image(pixels.data(), Size, Size, 3);
  Fl_Window::default_icon(&image);
}

}  // namespace ui::fltk
