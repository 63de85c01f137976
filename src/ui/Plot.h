// A plot: curves of one or more series against one x axis (a number, or the local time) and
// one or two value axes. The rows are kept in a ring of bounded size, oldest dropped first;
// the visible span ends at the newest row. A row without a value for a series leaves a gap in
// its curve. Backends draw what MakePlotScene (ui/PlotScene.h) makes of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

// LocalTime: x counts seconds since 1970-01-01 00:00 of the local calendar.
enum class PlotXAxis { Number, LocalTime };

struct PlotSeries {
  std::string Name;    // as the legend shows it
  uint32_t Color = 0;  // 0xRRGGBB
  int Axis = 0;        // 0 the left value axis, 1 the right one
  int Decimals = 2;    // of the numbers of its axis
  bool Shown = true;
};

class Plot : public Control {
 public:
  using Control::Control;
  PlotXAxis XAxis = PlotXAxis::Number;
  char DecimalSeparator = ',';
  // The title above each value axis (its units); the right axis is drawn only when a shown
  // series is on it.
  std::array<std::string, 2> AxisTitles;

  // New series: the rows are dropped.
  void SetSeries(std::vector<PlotSeries> series);
  const std::vector<PlotSeries>& Series() const { return series_; }
  void SetShown(size_t series, bool shown);
  void SetAxis(size_t series, int axis);
  void SetAxisTitles(std::array<std::string, 2> titles);
  // Puts the series on the axes by their units (one for each series) and titles the axes: the
  // units of the shown series, when one or two, have an axis each; more share the left one.
  void ArrangeAxesByUnit(const std::vector<std::string>& units);
  // The x span shown, ending at the newest row; 0 shows every row.
  double Span() const { return span_; }
  void SetSpan(double span);
  // Rows kept at most; a smaller capacity drops the oldest rows.
  size_t Capacity() const { return capacity_; }
  void SetCapacity(size_t rows);

  // A row at x (not before the newest one) with a value per series, NaN where none came.
  void AddRow(double x, std::span<const float> values);
  void Clear();
  size_t RowCount() const { return count_; }
  // Row 0 is the oldest kept.
  double X(size_t row) const { return x_[Slot(row)]; }
  float Value(size_t row, size_t series) const { return values_[Slot(row) * series_.size() + series]; }
  // The first row whose x is not below x (RowCount() when none).
  size_t FirstRowFrom(double x) const;

 private:
  size_t Slot(size_t row) const { return (first_ + row) % capacity_; }

  std::vector<PlotSeries> series_;
  size_t capacity_ = 72000;
  std::vector<double> x_;
  std::vector<float> values_;  // a row after another, a value per series
  size_t first_ = 0;
  size_t count_ = 0;
  double span_ = 0;
};

}  // namespace ui
