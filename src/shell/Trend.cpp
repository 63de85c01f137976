#include "shell/Trend.h"

#include <algorithm>
#include <cmath>

#include "catalog/Instruments.h"
#include "shell/CsvCells.h"
#include "shell/QuantityNames.h"
#include "shell/TrendColors.h"

namespace shell {

using serial::Quantity;

namespace {

// The quantities the instrument shows, in the order of their boxes (the log's columns).
std::vector<Quantity> ShownQuantities(const TrendInstrument& instrument) {
  std::vector<catalog::Shown> shown;
  if (const catalog::InstrumentType* type = catalog::FindType(instrument.Type)) {
    const auto measured = catalog::MeasuredAt(*type, instrument.Version);
    shown.assign(measured.begin(), measured.end());
  }
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.In < b.In; });
  std::vector<Quantity> quantities;
  for (const catalog::Shown& s : shown) quantities.push_back(s.Value);
  return quantities;
}

// The unit an axis names: the panel's, or the symbol for a quantity without one (K).
std::string AxisUnit(Quantity quantity) {
  const catalog::QuantityFacts& facts = catalog::Facts(quantity);
  return *facts.PanelUnit ? facts.PanelUnit : facts.Symbol;
}

double WallSeconds(const platform::Clock& clock) { return double(platform::WallMsFromLocal(clock.Local())) / 1000; }

}  // namespace

std::string TrendName(Quantity quantity) {
  const catalog::QuantityFacts& facts = catalog::Facts(quantity);
  return *facts.PanelUnit ? std::string(facts.Symbol) + ", " + facts.PanelUnit : facts.Symbol;
}

Trend::Trend(ui::Plot& plot, const serial::MainState& state, const platform::Clock& clock,
             std::function<TrendInstrument()> instrument, char decimalSeparator)
    : plot_(plot), state_(state), clock_(clock), instrumentNow_(std::move(instrument)) {
  plot_.XAxis = ui::PlotXAxis::LocalTime;
  plot_.DecimalSeparator = decimalSeparator;
  // An hour of passes at the fastest pace a poll can go (a pass takes more than 50 ms).
  plot_.SetCapacity(72000);
  Restart(instrumentNow_());
}

void Trend::Restart(const TrendInstrument& instrument) {
  instrument_ = instrument;
  quantities_ = ShownQuantities(instrument);
  std::vector<ui::PlotSeries> series;
  for (const Quantity q : quantities_) series.push_back({TrendName(q), TrendColor(q), 0, catalog::Facts(q).Decimals});
  plot_.SetSeries(std::move(series));
  pass_.assign(quantities_.size(), NAN);
  passSeconds_ = 0;
  ArrangeAxes();
  if (OnRestart) OnRestart();
}

void Trend::SetShown(size_t series, bool shown) {
  plot_.SetShown(series, shown);
  ArrangeAxes();
}

void Trend::ArrangeAxes() {
  std::vector<std::string> units;
  for (const Quantity q : quantities_) units.push_back(AxisUnit(q));
  plot_.ArrangeAxesByUnit(units);
}

void Trend::ShowQuantity(Quantity quantity, float value) {
  const auto at = std::find(quantities_.begin(), quantities_.end(), quantity);
  if (at != quantities_.end()) pass_[size_t(at - quantities_.begin())] = value;
}

// The first pass of a poll run starts its curves afresh: nothing joins it to the last pass of
// the run before, however long ago that was. Nor to the pass before an outage: an FT1.2 poll
// waits for its class 2 data as long as the instrument is silent, so that pass ends late,
// and a pass that took more than OutageFactor times the pass before is parted from it.
void Trend::PassEnded() {
  const TrendInstrument now = instrumentNow_();
  if (!(now == instrument_)) Restart(now);
  const size_t rows = plot_.RowCount();
  const double x = std::max(WallSeconds(clock_), rows ? plot_.X(rows - 1) : 0.0);
  const double tookSeconds = rows ? x - plot_.X(rows - 1) : 0.0;
  const bool newRun = state_.PollPasses == 1 || rows == 0;
  const bool outage = !newRun && passSeconds_ > 0 && tookSeconds > OutageFactor * passSeconds_;
  if (rows > 0 && (newRun || outage)) plot_.AddRow(x, std::vector<float>(quantities_.size(), NAN));
  passSeconds_ = newRun || outage ? 0.0 : tookSeconds;
  plot_.AddRow(x, pass_);
  pass_.assign(quantities_.size(), NAN);
}

std::string Trend::CsvHeader() const {
  std::vector<std::string> names{"Time"};
  for (const Quantity q : quantities_) names.push_back(SymbolWithUnit(q));
  return CsvRow(names);
}

// The row that only parts a run from the one before (no value, at the time of the row after
// it) is left out.
bool Trend::Separator(size_t row) const {
  if (row + 1 >= plot_.RowCount() || plot_.X(row) != plot_.X(row + 1)) return false;
  for (size_t s = 0; s < quantities_.size(); ++s)
    if (!std::isnan(plot_.Value(row, s))) return false;
  return true;
}

std::vector<std::string> Trend::CsvRows() const {
  std::vector<std::string> rows;
  for (size_t row = 0; row < plot_.RowCount(); ++row) {
    if (Separator(row)) continue;
    std::vector<std::string> cells{CsvLocalTime(platform::LocalFromWallMs(int64_t(std::llround(plot_.X(row) * 1000))))};
    for (size_t s = 0; s < quantities_.size(); ++s) {
      const float v = plot_.Value(row, s);
      cells.push_back(std::isnan(v) ? "" : CsvNumber(v));
    }
    rows.push_back(CsvRow(cells));
  }
  return rows;
}

}  // namespace shell
