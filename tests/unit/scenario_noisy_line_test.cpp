// The whole program against the simulated instruments over a noisy line: replies reach the
// program with one byte changed at random, and whatever it shows must still be the
// instrument's own value, in either protocol. A corrupted reply is shown nowhere.
//
// One byte a reply: what the FT1.2 checksum is sure to see. Its 8-bit sum cannot see two
// changes that cancel (one bit set, the same bit cleared in another byte); the parity bit
// of each character is what guards against those on a real line, and the second suite
// flips bits at random, parity bit included, as a real line does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shell/MeasurementLog.h"
#include "support/SimProgram.h"
#include "tests/doubles/BitErrors.h"

namespace {

// Between the instruments and the line: changes one byte of a reply, with the given
// probability, to another value, from a fixed seed, so that a failing run is the same
// every time.
class NoisyTransmitter final : public sim::Transmitter {
 public:
  NoisyTransmitter(platform::SimulatedLine& wire, double replyErrorRate) : wire_(wire), hit_(replyErrorRate) {}
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override {
    std::vector<uint8_t> noisy = bytes;
    if (On && !noisy.empty() && hit_(random_)) {
      const size_t at = std::uniform_int_distribution<size_t>(0, noisy.size() - 1)(random_);
      noisy[at] ^= uint8_t(std::uniform_int_distribution<int>(1, 255)(random_));
      ++Corrupted;
    }
    return wire_.Transmit(noisy, startUs);
  }
  bool On = false;
  int Corrupted = 0;

 private:
  platform::SimulatedLine& wire_;
  std::bernoulli_distribution hit_;
  std::mt19937 random_{20170704};
};

struct NoiseCase {
  sim::Protocol Protocol;
  double ReplyErrorRate;
};

void PrintTo(const NoiseCase& c, std::ostream* os) {
  *os << (c.Protocol == sim::Protocol::Ft12 ? "FT1.2" : "Modbus") << ", one reply in " << 1 / c.ReplyErrorRate;
}

// Every text a value box of the type takes is the instrument's value; counts them.
class WatchedPanel : public testing_support::SimProgram {
 protected:
  void WatchTheBoxes(const sim::Instrument& in) {
    const char separator = platform::DecimalSeparator();
    for (const testing_support::BoxSpec& spec : testing_support::BoxesOf(in.Type(), in.Version())) {
      ui::Edit& box = form.*spec.Box;
      const std::string expected =
          spec.Label + platform::FormatFixed(ValueOf(in, spec.Source), spec.Decimals, 10, separator) + spec.Unit;
      box.OnChange = [&box, expected, this] {
        ++shown;
        EXPECT_EQ(box.Text(), expected) << box.Name();
      };
    }
    form.EditStatus.OnChange = [this] { EXPECT_EQ(form.EditStatus.Text(), "1A2B"); };
    form.EditUserText.OnChange = [this] { EXPECT_EQ(form.EditUserText.Text(), testing_support::PanelUserText); };
    form.EditDate.OnChange = [this] { EXPECT_EQ(form.EditDate.Text(), "4.7.2017"); };
  }

  int shown = 0;
};

class NoisyLine : public WatchedPanel, public testing::WithParamInterface<NoiseCase> {
 protected:
  NoisyLine() { line.SetTransmitter(&noise); }

  NoisyTransmitter noise{com2, GetParam().ReplyErrorRate};
};

TEST_P(NoisyLine, EveryValueShownIsTheInstrumentsOwn) {
  sim::Instrument& in = AddInstrument('K', 1, GetParam().Protocol);
  WatchTheBoxes(in);
  // The identification comes through clean; the noise starts with the poll.
  onExchange = [this](const sim::Exchange&) { noise.On = true; };
  RunPasses(12);
  EXPECT_EQ(form.Label1.Caption(), "Ватт-варметр MV94, версия 1");
  EXPECT_GT(noise.Corrupted, 5);
  EXPECT_GT(shown, 0) << "some replies came through whole";
}

INSTANTIATE_TEST_SUITE_P(Rates, NoisyLine,
                         testing::Values(NoiseCase{sim::Protocol::Ft12, 0.1}, NoiseCase{sim::Protocol::Ft12, 0.5},
                                         NoiseCase{sim::Protocol::Modbus, 0.1}, NoiseCase{sim::Protocol::Modbus, 0.5}),
                         [](const auto& info) {
                           return std::string(info.param.Protocol == sim::Protocol::Ft12 ? "Ft12" : "Modbus") +
                                  "OneReplyIn" + std::to_string(int(1 / info.param.ReplyErrorRate));
                         });

// The cells of the measurement log (mv90ctl poll --csv), one row per pass, as the poll fills them.
class LogRows final : public serial::Panel {
 public:
  explicit LogRows(const serial::MainState& state) : state_(state), record_(state) {}
  void ShowQuantity(serial::Quantity quantity, float value) override {
    Turn();
    record_.ShowQuantity(quantity, value);
  }
  void ShowStatus(uint16_t value) override {
    Turn();
    record_.ShowStatus(value);
  }
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override {
    Turn();
    record_.ShowUserText(oemBytes);
  }
  void ShowDeviceClock(const std::array<uint8_t, 7>&) override {}  // the date box is watched
  // Per pass, its cells in the order of the columns.
  std::vector<std::vector<std::string>> Rows() {
    Turn(true);
    return rows_;
  }
  void SetColumns(std::vector<shell::LogColumn> columns) { columns_ = std::move(columns); }

 private:
  // A value of a new pass: the row of the pass before is complete.
  void Turn(bool last = false) {
    if (state_.PollPasses == pass_ && !last) return;
    std::vector<std::string> cells;
    for (const shell::LogColumn& column : columns_) {
      const std::string row = shell::LogRow({column}, {}, record_.Values());
      cells.push_back(row.substr(row.find(',') + 1));
    }
    rows_.push_back(cells);
    record_.Clear();
    pass_ = state_.PollPasses;
  }

  const serial::MainState& state_;
  shell::PassRecord record_;
  std::vector<shell::LogColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  uint32_t pass_ = 0;
};

struct BitErrorCase {
  sim::Protocol Protocol;
  double BitErrorRate;
  uint32_t Passes;  // an FT1.2 pass lost at any of its steps starts again
};

void PrintTo(const BitErrorCase& c, std::ostream* os) {
  *os << (c.Protocol == sim::Protocol::Ft12 ? "FT1.2" : "Modbus") << ", bit error rate " << c.BitErrorRate;
}

class BitErrorLine : public WatchedPanel, public testing::WithParamInterface<BitErrorCase> {
 protected:
  BitErrorLine() { line.SetTransmitter(&noise); }

  platform::BitErrorTransmitter noise{com2, GetParam().BitErrorRate, 20170704};
};

TEST_P(BitErrorLine, NoWrongValueReachesThePanelOrTheLog) {
  sim::Instrument& in = AddInstrument('K', 1, GetParam().Protocol);
  WatchTheBoxes(in);
  LogRows log(state);
  log.SetColumns(shell::LogColumns('K', 1, false));
  form.Panel().AddListener(log);
  // The identification and the first pass come through clean: that pass's row is the truth.
  noise.On = false;
  onExchange = [this](const sim::Exchange&) { noise.On = state.PollPasses >= 1; };
  RunPasses(GetParam().Passes);
  const auto rows = log.Rows();
  ASSERT_GE(rows.size(), GetParam().Passes / 2) << "a pass that brought no value has no cells";
  const std::vector<std::string>& truth = rows.front();
  int cells = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    for (size_t c = 0; c < truth.size(); ++c) {
      ASSERT_FALSE(truth[c].empty()) << "column " << c << " of the clean pass";
      if (rows[r][c].empty()) continue;
      ++cells;
      EXPECT_EQ(rows[r][c], truth[c]) << "row " << r << ", column " << c;
    }
  }
  EXPECT_GT(noise.CharactersChanged, 20);
  if (GetParam().Protocol == sim::Protocol::Ft12) {
    EXPECT_GT(noise.ParityErrors, 20);
  }
  EXPECT_GT(cells, 0) << "some replies came through whole";
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, BitErrorLine,
                         testing::Values(BitErrorCase{sim::Protocol::Ft12, 1e-3, 40},
                                         BitErrorCase{sim::Protocol::Ft12, 3e-3, 5},
                                         BitErrorCase{sim::Protocol::Modbus, 3e-3, 40}),
                         [](const auto& info) {
                           return std::string(info.param.Protocol == sim::Protocol::Ft12 ? "Ft12" : "Modbus") +
                                  "BitErrorRate" + std::to_string(int(info.param.BitErrorRate * 10000)) + "e4";
                         });

}  // namespace
