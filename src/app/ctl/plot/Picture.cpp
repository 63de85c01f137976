#include "app/ctl/plot/Picture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/OutputFile.h"
#include "platform/Utf8.h"

namespace app {

namespace {

// libpng reports an error by a long jump back here, so nothing with a destructor lives in
// this function; false when libpng gave up.
bool WriteRows(std::FILE* file, int width, int height, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Picture::Picture(int width, int height) : width_(width), height_(height), rgb_(size_t(width * height * 3), 0xFF) {}

void Picture::Draw(const ui::PlotScene& scene) {
  for (const ui::PlotRect& r : scene.Rects) Fill(r);
  for (const ui::PlotLine& line : scene.Lines) Line(line);
  for (const ui::PlotRect& r : scene.Legend) Fill(r);
  for (const ui::PlotText& text : scene.Texts) Text(text);
}

uint32_t Picture::At(int x, int y) const {
  const size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 3;
  return uint32_t(rgb_[at]) << 16 | uint32_t(rgb_[at + 1]) << 8 | rgb_[at + 2];
}

void Picture::Put(int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 3;
  rgb_[at] = uint8_t(color >> 16);
  rgb_[at + 1] = uint8_t(color >> 8);
  rgb_[at + 2] = uint8_t(color);
}

void Picture::Fill(const ui::PlotRect& r) {
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x) Put(x, y, r.Fill);
}

void Picture::Line(const ui::PlotLine& line) {
  if (line.Points.size() == 1) Segment(line.Points[0], line.Points[0], line.Color, line.Width);
  for (size_t i = 1; i < line.Points.size(); ++i) Segment(line.Points[i - 1], line.Points[i], line.Color, line.Width);
}

// Bresenham's line, each of its pixels a square as wide as the line.
void Picture::Segment(ui::PlotPoint from, ui::PlotPoint to, uint32_t color, int width) {
  const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  int error = dx + dy;
  for (int x = from.X, y = from.Y;;) {
    for (int i = 0; i < width; ++i)
      for (int j = 0; j < width; ++j) Put(x + i - width / 2, y + j - width / 2, color);
    if (x == to.X && y == to.Y) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x += sx;
    if (twice <= dx) error += dx, y += sy;
  }
}

void Picture::Text(const ui::PlotText& text) {
  const std::u16string chars = platform::Utf16FromUtf8(text.Text);
  const int w = int(chars.size()) * Metrics.CharWidth;
  int x = text.Anchor == ui::PlotAnchor::Left    ? text.X
          : text.Anchor == ui::PlotAnchor::Right ? text.X - w
                                                 : text.X - w / 2;
  const int y = text.Y + (Metrics.LineHeight - GlyphHeight) / 2;
  for (const char16_t c : chars) {
    const auto& rows = Glyph(c);
    for (int r = 0; r < GlyphHeight; ++r)
      for (int col = 0; col < GlyphWidth; ++col)
        if (rows[size_t(r)] & (0x10 >> col)) Put(x + col, y + r, text.Color);
    x += Metrics.CharWidth;
  }
}

void Picture::WritePng(const std::string& path) const {
  platform::OutputFile file = platform::OpenOutputFile(path, platform::OutputMode::Replace);
  if (!file.File) throw std::runtime_error("cannot create " + path + ": " + file.Error);
  std::vector<png_bytep> rows;
  for (int y = 0; y < height_; ++y) rows.push_back(const_cast<png_bytep>(rgb_.data() + size_t(y * width_ * 3)));
  const bool written = WriteRows(file.File, width_, height_, rows);
  if (!platform::CloseOutputFile(file) || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace app
