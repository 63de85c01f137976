// What a plot looks like at a size, as rectangles, lines and texts in pixels, so that every
// backend (and a picture file) draws the same axes, ticks, legend and curves. A curve is cut
// where a row has no value, and thinned to the lowest and highest value of each pixel column,
// so that an hour of rows costs no more to draw than the plot is wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Plot.h"

namespace ui {

struct PlotPoint {
  int X, Y;
};

struct PlotRect {
  int X, Y, W, H;
  uint32_t Fill;  // 0xRRGGBB
};

struct PlotLine {
  uint32_t Color;
  std::vector<PlotPoint> Points;  // one point: a dot
  int Width = 1;
};

enum class PlotAnchor { Left, Right, Center };

struct PlotText {
  int X, Y;  // Y is the top of the line
  std::string Text;
  uint32_t Color;
  PlotAnchor Anchor = PlotAnchor::Left;
};

// Drawn in this order: rectangles, lines, the legend's rectangles, texts.
struct PlotScene {
  std::vector<PlotRect> Rects;
  std::vector<PlotLine> Lines;
  std::vector<PlotRect> Legend;
  std::vector<PlotText> Texts;
};

// The backend's text: the width of a digit, the height of a line.
struct PlotMetrics {
  int CharWidth = 6;
  int LineHeight = 13;
};

inline constexpr uint32_t PlotBackground = 0xFFFFFF;
inline constexpr uint32_t PlotGrid = 0xE0E0E0;
inline constexpr uint32_t PlotInk = 0x000000;

// The ticks of an axis from low to high, about `count` of them, at a step of 1, 2 or 5 times
// a power of ten.
std::vector<double> NiceTicks(double low, double high, int count);
// Seconds between the ticks of a time axis: the least of 1 s ... 1 h that leaves minSpacing
// pixels between ticks over a span of `span` seconds shown on `pixels`.
double TimeTickStep(double span, int pixels, int minSpacing);

PlotScene MakePlotScene(const Plot& plot, int width, int height, const PlotMetrics& metrics);

}  // namespace ui
