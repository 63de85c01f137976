// The trend of the measured values: listening to the measurement panel, it makes of every poll
// pass one row of a plot against the local time, with the value each quantity the instrument
// shows brought in that pass (none where the pass brought none, which leaves a gap, as does a
// pass that ends long after the one before, when the line was silent meanwhile). Another
// instrument (type, version, address, protocol) starts the trend again with its quantities.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/MainState.h"
#include "link/Panel.h"
#include "platform/Clock.h"
#include "ui/Plot.h"

namespace shell {

struct TrendInstrument {
  uint8_t Type = 0;
  uint8_t Version = 0;
  int Address = -1;
  bool Ft12 = false;
  bool operator==(const TrendInstrument&) const = default;
};

// "Ua, B", "K": the panel's symbol and unit.
std::string TrendName(serial::Quantity quantity);

class Trend final : public serial::Panel {
 public:
  // A pass that takes this many times as long as the one before it waited through an outage.
  static constexpr double OutageFactor = 3;

  // The instrument the poll speaks to now; the decimal separator of the axes' numbers.
  Trend(ui::Plot& plot, const serial::MainState& state, const platform::Clock& clock,
        std::function<TrendInstrument()> instrument, char decimalSeparator);

  // Runs when the trend starts again for another instrument, with its quantities in the plot.
  std::function<void()> OnRestart;
  // The plot's series, in the order of the instrument's boxes.
  const std::vector<serial::Quantity>& Quantities() const { return quantities_; }
  const TrendInstrument& Instrument() const { return instrument_; }
  // Draws a series or not; the value axes follow the units drawn: one unit, one axis; two, an
  // axis each; more, one axis for all.
  void SetShown(size_t series, bool shown);

  // The rows held, in the measurement log's CSV: "Time," then a column per quantity.
  std::string CsvHeader() const;
  std::vector<std::string> CsvRows() const;

  void ShowQuantity(serial::Quantity quantity, float value) override;
  void ShowStatus(uint16_t) override {}
  void ShowUserText(const std::array<uint8_t, 32>&) override {}
  void ShowDeviceClock(const std::array<uint8_t, 7>&) override {}
  void PassEnded() override;

 private:
  void Restart(const TrendInstrument& instrument);
  void ArrangeAxes();
  bool Separator(size_t row) const;

  ui::Plot& plot_;
  const serial::MainState& state_;
  const platform::Clock& clock_;
  std::function<TrendInstrument()> instrumentNow_;
  TrendInstrument instrument_;
  std::vector<serial::Quantity> quantities_;
  std::vector<float> pass_;  // this pass's values so far, NaN where none came
  double passSeconds_ = 0;   // how long the last pass took; 0 after a gap, until a pass is timed
};

}  // namespace shell
