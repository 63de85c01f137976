// Wrong cells per thousand rows of the measurement log over a line with bit errors. The whole
// program, headless on the virtual clock, polls an FT1.2 watt-varmeter MV94 whose values
// stand still; every bit of every reply flips at a given rate (platform::BitErrorTransmitter),
// with the port checking the parity of what it receives and, as before it did, without. A
// row is a completed poll pass; a cell is a value the poll showed (a pass that loses a reply
// goes through some steps again, so it may show a value twice), wrong when it is not the
// instrument's own (the clock: another date, or a time more than 2 s off the instrument's).
//
// Usage: bit_error_figures [rows]   (default 2000 rows per case)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "ft12/Ft12Messages.h"
#include "link/Panel.h"
#include "platform/Clock.h"
#include "platform/PortList.h"
#include "shell/FormMain.h"
#include "sim/Line.h"
#include "tests/doubles/BitErrors.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// Holds what the poll shows to the first pass, which comes through a clean line.
class Tally final : public serial::Panel {
 public:
  Tally(const serial::MainState& state, const sim::Instrument& in, platform::Clock& clock)
      : state_(state), in_(in), clock_(clock) {}
  void ShowQuantity(serial::Quantity q, float value) override {
    const auto [it, first] = quantities_.try_emplace(q, value);
    Count(first, it->second == value);
  }
  void ShowStatus(uint16_t value) override { Count(false, value == in_.Status); }
  void ShowUserText(const std::array<uint8_t, 32>& oem) override {
    Count(false, std::equal(oem.begin(), oem.end(), in_.UserText.begin()));
  }
  void ShowDeviceClock(const std::array<uint8_t, 7>& time) override {
    const platform::LocalTime shown = ft12::DecodeTime(time);
    const platform::LocalTime own = in_.Clock.At(clock_.NowUs());
    const auto seconds = [](const platform::LocalTime& t) { return t.Hour * 3600 + t.Minute * 60 + t.Second; };
    Count(false, shown.Year == own.Year && shown.Month == own.Month && shown.Day == own.Day &&
                     std::abs(seconds(shown) - seconds(own)) <= 2);
  }
  long Cells = 0;
  long Wrong = 0;

 private:
  void Count(bool truth, bool right) {
    if (truth || state_.PollPasses == 0) return;
    ++Cells;
    Wrong += !right;
  }
  const serial::MainState& state_;
  const sim::Instrument& in_;
  platform::Clock& clock_;
  std::map<serial::Quantity, float> quantities_;
};

struct Figure {
  long Rows;
  long Cells;
  long Wrong;
  long ParityErrors;
};

Figure Measure(double bitErrorRate, bool checked, uint32_t rows) {
  platform::VirtualClock clock{{2027, 1, 2, 9, 5, 3, 42}};
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  platform::SimulatedLine com1{clock};
  com1.ChecksParity = checked;
  platform::SimulatedPortOpener opener;
  opener.Add("COM1", com1);
  sim::Line line{clock};
  line.AttachTo(com1);
  platform::BitErrorTransmitter noise{com1, bitErrorRate, 20170704};
  noise.On = false;
  line.SetTransmitter(&noise);
  sim::Instrument& in = line.Add({.Type = 'K', .Version = 1, .Address = 1, .DriftFraction = 0});
  serial::MainState state;
  shell::TFormMain form{app, {state, opener, [] { return platform::ChooseSpoolerPorts({"COM1:"}); }}};
  app.SetMainForm(form);
  form.ComboBoxNumCom.SetItemIndex(0);
  form.SpinEditAdr.SetValue(1);
  Tally tally{state, in, clock};
  form.Panel().AddListener(tally);
  line.OnExchange = [&](const sim::Exchange&) { noise.On = state.PollPasses >= 1; };
  backend.When([&] { return state.PollPasses > rows; }, [&] { backend.Click(form.SpeedButtonStop); });
  backend.Click(form.SpeedButtonStart);
  app.ProcessMessages();
  return {long(state.PollPasses) - 1, tally.Cells, tally.Wrong, noise.ParityErrors};
}

}  // namespace

int main(int argc, char** argv) {
  const auto rows = uint32_t(argc > 1 ? std::atol(argv[1]) : 2000);
  const auto folder =
      std::filesystem::temp_directory_path() / ("mv90-bit-errors-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);  // the trace goes there
  std::printf("FT1.2 MV94, %u rows a case\n%-10s %-10s %8s %8s %8s %10s %14s %15s\n", rows, "bit errors", "parity",
              "rows", "cells", "wrong", "parity err", "wrong/1000 rows", "wrong/1000 cells");
  for (const double rate : {1e-3, 3e-3}) {
    for (const bool checked : {false, true}) {
      const Figure f = Measure(rate, checked, rows);
      std::printf("%-10g %-10s %8ld %8ld %8ld %10ld %14.2f %15.3f\n", rate, checked ? "checked" : "unchecked", f.Rows,
                  f.Cells, f.Wrong, f.ParityErrors, 1000.0 * double(f.Wrong) / double(f.Rows),
                  1000.0 * double(f.Wrong) / double(f.Cells));
    }
  }
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
}
