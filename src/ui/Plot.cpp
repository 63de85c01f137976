#include "ui/Plot.h"

#include <algorithm>
#include <cmath>

namespace ui {

void Plot::SetSeries(std::vector<PlotSeries> series) {
  series_ = std::move(series);
  x_.clear();
  values_.clear();
  first_ = count_ = 0;
  Changed();
}

void Plot::SetShown(size_t series, bool shown) {
  if (series >= series_.size() || series_[series].Shown == shown) return;
  series_[series].Shown = shown;
  Changed();
}

void Plot::SetAxis(size_t series, int axis) {
  if (series >= series_.size() || series_[series].Axis == axis) return;
  series_[series].Axis = axis;
  Changed();
}

void Plot::SetAxisTitles(std::array<std::string, 2> titles) {
  if (AxisTitles == titles) return;
  AxisTitles = std::move(titles);
  Changed();
}

void Plot::ArrangeAxesByUnit(const std::vector<std::string>& units) {
  std::vector<std::string> shown;
  for (size_t s = 0; s < series_.size() && s < units.size(); ++s)
    if (series_[s].Shown && std::find(shown.begin(), shown.end(), units[s]) == shown.end()) shown.push_back(units[s]);
  const bool two = shown.size() == 2;
  for (size_t s = 0; s < series_.size() && s < units.size(); ++s) SetAxis(s, two && units[s] == shown[1]);
  std::string all;
  for (const std::string& unit : shown) all += (all.empty() ? "" : ", ") + unit;
  SetAxisTitles(two ? std::array<std::string, 2>{shown[0], shown[1]} : std::array<std::string, 2>{all, ""});
}

void Plot::SetSpan(double span) {
  if (span_ == span) return;
  span_ = span;
  Changed();
}

void Plot::SetCapacity(size_t rows) {
  rows = std::max<size_t>(rows, 1);
  const size_t kept = std::min(count_, rows);
  std::vector<double> x;
  std::vector<float> values;
  for (size_t row = count_ - kept; row < count_; ++row) {
    x.push_back(X(row));
    for (size_t s = 0; s < series_.size(); ++s) values.push_back(Value(row, s));
  }
  x_ = std::move(x);
  values_ = std::move(values);
  capacity_ = rows;
  first_ = 0;
  count_ = kept;
  Changed();
}

// Until the ring is full it grows; then the newest row takes the oldest one's slot.
void Plot::AddRow(double x, std::span<const float> values) {
  const size_t n = series_.size();
  if (count_ < capacity_) {
    x_.push_back(x);
    for (size_t s = 0; s < n; ++s) values_.push_back(s < values.size() ? values[s] : NAN);
    ++count_;
  } else {
    x_[first_] = x;
    for (size_t s = 0; s < n; ++s) values_[first_ * n + s] = s < values.size() ? values[s] : NAN;
    first_ = (first_ + 1) % capacity_;
  }
  Changed();
}

void Plot::Clear() {
  x_.clear();
  values_.clear();
  first_ = count_ = 0;
  Changed();
}

size_t Plot::FirstRowFrom(double x) const {
  size_t low = 0, high = count_;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (X(middle) < x)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

}  // namespace ui
