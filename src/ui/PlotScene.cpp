#include "ui/PlotScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Clock.h"
#include "platform/NumberFormat.h"
#include "platform/Utf8.h"

namespace ui {

namespace {

constexpr int Pad = 4;
constexpr int Swatch = 12;
constexpr int CurveWidth = 2;

struct Range {
  double Low = 0, High = 1;
};

struct Area {
  int X, Y, W, H;
  int MapX(double x, Range r) const { return X + int(std::lround((x - r.Low) / (r.High - r.Low) * W)); }
  int MapY(double y, Range r) const { return Y + H - int(std::lround((y - r.Low) / (r.High - r.Low) * H)); }
};

struct ValueAxis {
  bool Used = false;
  int Decimals = 0;
  Range Values;
  std::vector<double> Ticks;
  std::vector<std::string> Labels;
  int LabelWidth = 0;
};

int TextWidth(const std::string& text, const PlotMetrics& m) {
  return int(platform::Utf16FromUtf8(text).size()) * m.CharWidth;
}

Range XRange(const Plot& plot) {
  const size_t n = plot.RowCount();
  if (n == 0) return {0, plot.Span() > 0 ? plot.Span() : 1};
  const double last = plot.X(n - 1);
  const double first = plot.Span() > 0 ? last - plot.Span() : plot.X(0);
  return first < last ? Range{first, last} : Range{last - 1, last};
}

// The lowest and highest value of the shown series of an axis over the rows from `from` on;
// none (Used false) when the axis has no shown series.
ValueAxis AxisValues(const Plot& plot, int axis, size_t from) {
  ValueAxis a;
  a.Decimals = -1;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (size_t s = 0; s < plot.Series().size(); ++s) {
    const PlotSeries& series = plot.Series()[s];
    if (!series.Shown || series.Axis != axis) continue;
    a.Used = true;
    // Series of several units on one axis number it in the fewest decimals among them.
    a.Decimals = a.Decimals < 0 ? series.Decimals : std::min(a.Decimals, series.Decimals);
    for (size_t row = from; row < plot.RowCount(); ++row) {
      const double v = plot.Value(row, s);
      if (!std::isfinite(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  a.Decimals = std::max(a.Decimals, 0);
  if (!(low <= high)) low = 0, high = 1;
  if (low == high) {
    const double margin = low != 0 ? std::fabs(low) * 0.01 : 1;
    low -= margin, high += margin;
  }
  a.Values = {low, high};
  return a;
}

void LabelAxis(ValueAxis& a, int ticks, const Plot& plot, const PlotMetrics& m) {
  a.Ticks = NiceTicks(a.Values.Low, a.Values.High, ticks);
  a.Values = {a.Ticks.front(), a.Ticks.back()};
  for (const double t : a.Ticks) {
    a.Labels.push_back(platform::FormatFixed(t, a.Decimals, 0, plot.DecimalSeparator));
    a.LabelWidth = std::max(a.LabelWidth, TextWidth(a.Labels.back(), m));
  }
}

std::string TimeLabel(double x, double step) {
  const platform::LocalTime t = platform::LocalFromWallMs(int64_t(std::llround(x * 1000)));
  char text[16];
  if (step >= 60)
    std::snprintf(text, sizeof text, "%02d:%02d", t.Hour, t.Minute);
  else
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  return text;
}

struct XTicks {
  std::vector<double> At;
  std::vector<std::string> Labels;
};

XTicks MakeXTicks(const Plot& plot, Range r, int pixels, const PlotMetrics& m) {
  XTicks ticks;
  if (plot.RowCount() == 0) return ticks;  // no time and no count to tell yet
  if (plot.XAxis == PlotXAxis::LocalTime) {
    const double step = TimeTickStep(r.High - r.Low, pixels, 9 * m.CharWidth + 2 * Pad);
    for (double t = std::ceil(r.Low / step) * step; t <= r.High; t += step) {
      ticks.At.push_back(t);
      ticks.Labels.push_back(TimeLabel(t, step));
    }
    return ticks;
  }
  // A number axis counts (samples): its ticks are whole numbers.
  const int count = std::max(2, std::min(pixels / (8 * m.CharWidth + 2 * Pad), int(r.High - r.Low)));
  for (const double t : NiceTicks(r.Low, r.High, count)) {
    if (t < r.Low || t > r.High || t != std::floor(t)) continue;
    ticks.At.push_back(t);
    ticks.Labels.push_back(platform::FormatFixed(t, 0, 0, plot.DecimalSeparator));
  }
  return ticks;
}

// The legend's items in rows within the width: a colour swatch, then the series' name.
struct LegendItem {
  size_t Series;
  int X, Row;
};

std::vector<LegendItem> LayOutLegend(const Plot& plot, int width, const PlotMetrics& m, int& rows) {
  std::vector<LegendItem> items;
  int x = Pad, row = 0;
  for (size_t s = 0; s < plot.Series().size(); ++s) {
    if (!plot.Series()[s].Shown) continue;
    const int w = Swatch + Pad + TextWidth(plot.Series()[s].Name, m) + 3 * Pad;
    if (x > Pad && x + w > width) x = Pad, ++row;
    items.push_back({s, x, row});
    x += w;
  }
  rows = items.empty() ? 0 : row + 1;
  return items;
}

// A curve's points, the rows of one pixel column thinned to its first, lowest, highest and
// last value; a row with no value ends the line.
class CurveBuilder {
 public:
  CurveBuilder(PlotScene& scene, uint32_t color) : scene_(scene), color_(color) {}
  ~CurveBuilder() { End(); }
  CurveBuilder(const CurveBuilder&) = delete;
  CurveBuilder& operator=(const CurveBuilder&) = delete;

  void Add(int x, int y) {
    if (open_ && x != column_) Flush();
    if (!open_) {
      open_ = true;
      column_ = x;
      first_ = low_ = high_ = y;
    }
    low_ = std::min(low_, y);
    high_ = std::max(high_, y);
    last_ = y;
  }
  void End() {
    if (open_) Flush();
    if (!points_.empty()) scene_.Lines.push_back({color_, std::move(points_), CurveWidth});
    points_.clear();
  }

 private:
  void Flush() {
    for (const int y : {first_, low_, high_, last_})
      if (points_.empty() || points_.back().X != column_ || points_.back().Y != y) points_.push_back({column_, y});
    open_ = false;
  }

  PlotScene& scene_;
  uint32_t color_;
  std::vector<PlotPoint> points_;
  bool open_ = false;
  int column_ = 0, first_ = 0, low_ = 0, high_ = 0, last_ = 0;
};

void AddCurves(PlotScene& scene, const Plot& plot, const Area& area, Range x, size_t from,
               const std::array<ValueAxis, 2>& axes) {
  for (size_t s = 0; s < plot.Series().size(); ++s) {
    const PlotSeries& series = plot.Series()[s];
    if (!series.Shown) continue;
    const Range y = axes[series.Axis != 0].Values;
    CurveBuilder curve(scene, series.Color);
    for (size_t row = from; row < plot.RowCount(); ++row) {
      const float v = plot.Value(row, s);
      if (std::isfinite(v))
        curve.Add(area.MapX(plot.X(row), x), area.MapY(v, y));
      else
        curve.End();
    }
  }
}

void AddFrameAndGrid(PlotScene& scene, const Area& a, const XTicks& xTicks, Range x, const ValueAxis& grid) {
  for (const double t : xTicks.At) {
    const int px = a.MapX(t, x);
    scene.Lines.push_back({PlotGrid, {{px, a.Y}, {px, a.Y + a.H}}});
  }
  for (const double t : grid.Ticks) {
    const int py = a.MapY(t, grid.Values);
    scene.Lines.push_back({PlotGrid, {{a.X, py}, {a.X + a.W, py}}});
  }
  scene.Lines.push_back(
      {PlotInk, {{a.X, a.Y}, {a.X + a.W, a.Y}, {a.X + a.W, a.Y + a.H}, {a.X, a.Y + a.H}, {a.X, a.Y}}});
}

void AddAxisLabels(PlotScene& scene, const Area& a, const XTicks& xTicks, Range x, const std::array<ValueAxis, 2>& axes,
                   const PlotMetrics& m) {
  for (size_t i = 0; i < xTicks.At.size(); ++i)
    scene.Texts.push_back({a.MapX(xTicks.At[i], x), a.Y + a.H + Pad, xTicks.Labels[i], PlotInk, PlotAnchor::Center});
  for (int side = 0; side < 2; ++side) {
    const ValueAxis& axis = axes[side];
    if (!axis.Used) continue;
    for (size_t i = 0; i < axis.Ticks.size(); ++i) {
      const int py = a.MapY(axis.Ticks[i], axis.Values) - m.LineHeight / 2;
      if (side == 0)
        scene.Texts.push_back({a.X - Pad, py, axis.Labels[i], PlotInk, PlotAnchor::Right});
      else
        scene.Texts.push_back({a.X + a.W + Pad, py, axis.Labels[i], PlotInk, PlotAnchor::Left});
    }
  }
}

}  // namespace

std::vector<double> NiceTicks(double low, double high, int count) {
  if (!(high > low)) return {low};
  const double raw = (high - low) / std::max(1, count);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power * 10;
  for (const double f : {1.0, 2.0, 5.0})
    if (f * power >= raw) {
      step = f * power;
      break;
    }
  std::vector<double> ticks;
  const double first = std::floor(low / step), last = std::ceil(high / step);
  for (double i = first; i <= last; ++i) ticks.push_back(i * step);
  return ticks;
}

double TimeTickStep(double span, int pixels, int minSpacing) {
  static constexpr std::array<double, 13> Steps{1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
  for (const double step : Steps)
    if (pixels > 0 && step / span * pixels >= minSpacing) return step;
  return Steps.back();
}

PlotScene MakePlotScene(const Plot& plot, int width, int height, const PlotMetrics& m) {
  PlotScene scene;
  scene.Rects.push_back({0, 0, width, height, PlotBackground});
  int legendRows = 0;
  const std::vector<LegendItem> legend = LayOutLegend(plot, width, m, legendRows);
  const Range x = XRange(plot);
  const size_t from = plot.FirstRowFrom(x.Low);
  std::array<ValueAxis, 2> axes{AxisValues(plot, 0, from), AxisValues(plot, 1, from)};
  const int top = Pad + legendRows * (m.LineHeight + Pad) + m.LineHeight + Pad;
  const int plotH = height - top - m.LineHeight - 2 * Pad;
  for (ValueAxis& axis : axes)
    if (axis.Used) LabelAxis(axis, std::max(2, plotH / (3 * m.LineHeight)), plot, m);
  const int left = std::max(axes[0].LabelWidth, 4 * m.CharWidth) + 2 * Pad;
  const int right = std::max(axes[1].LabelWidth + 2 * Pad, 4 * m.CharWidth);
  const Area area{left, top, width - left - right, plotH};
  if (area.W < 2 * Pad || area.H < 2 * Pad) return scene;

  const XTicks xTicks = MakeXTicks(plot, x, area.W, m);
  AddFrameAndGrid(scene, area, xTicks, x, axes[0].Used ? axes[0] : axes[1]);
  AddCurves(scene, plot, area, x, from, axes);
  AddAxisLabels(scene, area, xTicks, x, axes, m);
  for (const LegendItem& item : legend) {
    const int y = Pad + item.Row * (m.LineHeight + Pad);
    scene.Legend.push_back(
        {item.X, y + (m.LineHeight - Swatch / 2) / 2, Swatch, Swatch / 2, plot.Series()[item.Series].Color});
    scene.Texts.push_back({item.X + Swatch + Pad, y, plot.Series()[item.Series].Name, PlotInk});
  }
  const int titleY = top - m.LineHeight - Pad;
  if (axes[0].Used) scene.Texts.push_back({Pad, titleY, plot.AxisTitles[0], PlotInk});
  if (axes[1].Used) scene.Texts.push_back({width - Pad, titleY, plot.AxisTitles[1], PlotInk, PlotAnchor::Right});
  return scene;
}

}  // namespace ui
