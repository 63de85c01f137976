// A plot's scene drawn into pixels and written as a PNG file with libpng, for mv90ctl plot:
// the same rectangles, lines and texts the windows draw, the texts in the pixel font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ctl/plot/PixelFont.h"
#include "ui/PlotScene.h"

namespace app {

class Picture {
 public:
  // The text of the picture, for the scene's layout.
  static constexpr ui::PlotMetrics Metrics{GlyphWidth + 1, GlyphHeight + 4};

  Picture(int width, int height);
  void Draw(const ui::PlotScene& scene);
  uint32_t At(int x, int y) const;  // 0xRRGGBB
  // std::runtime_error naming the file when it cannot be written.
  void WritePng(const std::string& path) const;

 private:
  void Put(int x, int y, uint32_t color);
  void Fill(const ui::PlotRect& r);
  void Line(const ui::PlotLine& line);
  void Segment(ui::PlotPoint from, ui::PlotPoint to, uint32_t color, int width);
  void Text(const ui::PlotText& text);

  int width_, height_;
  std::vector<uint8_t> rgb_;
};

}  // namespace app
